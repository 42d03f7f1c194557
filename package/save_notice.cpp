// The notice's words, a case for each outcome of the save and for each reason
// a packet id names no file. Every line fits the confirmation box: 45
// characters from its column 18.
#include "package/save_notice.h"

namespace tv {

namespace {

NoticePiece Name(std::string_view name) { return {name, NoticePiece::Kind::Name}; }
NoticePiece Glyph(const char& character) { return {std::string_view(&character, 1), NoticePiece::Kind::Glyph}; }

// Rows 9 and 10 say why; each ends by saying where to change the id, which row
// 11 finishes.
void AddIdProblem(std::vector<NoticeLine>& lines, const PacketIdCheck& check, const std::string& id) {
    const NoticePiece character = Glyph(check.character);
    switch (check.problem) {
        case PacketIdProblem::NoAnswer:
            lines.push_back({9, {"packet ID has not been answered. Please give"}});
            lines.push_back({10, {"it 1 to 8 letters or digits in the"}});
            break;
        case PacketIdProblem::TooLong:
            lines.push_back({9, {"packet ID is longer than the 8 characters of"}});
            lines.push_back({10, {"a DOS file name. Please change it in the"}});
            break;
        case PacketIdProblem::Character:
            lines.push_back({9, {"packet ID holds \"", character, "\", which a DOS file name"}});
            lines.push_back({10, {"cannot hold. Please change it in the"}});
            break;
        case PacketIdProblem::Option:
            lines.push_back({9, {"packet ID begins with \"", character, "\", which an archiver"}});
            lines.push_back({10, {"reads as an option. Please change it in the"}});
            break;
        case PacketIdProblem::FileList:
            lines.push_back({9, {"packet ID begins with \"", character, "\", which an archiver"}});
            lines.push_back({10, {"reads as a file list. Please change it in the"}});
            break;
        case PacketIdProblem::DeviceName:
            lines.push_back({9, {"packet ID \"", Name(id), "\" names a DOS device, not a"}});
            lines.push_back({10, {"file. Please change it in the"}});
            break;
        case PacketIdProblem::None:
            return;
    }
    lines.push_back({11, {"System Information form and save again."}});
}

}  // namespace

std::vector<NoticeLine> PacketIdProblemNotice(const PacketIdCheck& check, const std::string& id) {
    std::vector<NoticeLine> lines;
    AddIdProblem(lines, check, id);
    return lines;
}

std::vector<NoticeLine> SaveNotice(const SaveOutcome& outcome, const std::string& id) {
    const std::string_view app = outcome.appFileName;
    const std::string_view archive = outcome.archiver ? std::string_view(outcome.archiver->archiveName) : "";
    switch (outcome.result) {
        case SaveResult::Packed:
            return {{7, {"Your application information has been saved."}},
                    {8, {"A file named ", Name(archive), " was created and"}},
                    {9, {"contains ", Name(id), ".APP.  Please forward"}},
                    {10, {"this file per instructions contained in the"}},
                    {11, {"Official Tanveron Information Packet."}}};
        case SaveResult::Copied:
            return {{7, {"Your application information has been saved."}},
                    {8, {"A file named ", Name(id), ".APP was created"}},
                    {9, {"which contains contains your application. "}},
                    {10, {"Please this file per instructions contained"}},
                    {11, {"in the Official Tanveron Information Packet."}}};
        case SaveResult::NotPacked:
            return {{7, {"Your application information has been saved."}},
                    {8, {"A file named ", Name(app), " was created, but it"}},
                    {9, {"could not be packed into ", Name(archive), ". Please"}},
                    {10, {"forward ", Name(app), " per instructions in the"}},
                    {11, {"Official Tanveron Information Packet."}}};
        case SaveResult::AppFileNotMade:
            return {{7, {"Your answers have been saved in TANVERON.CFG,"}},
                    {8, {"but the application file ", Name(app), " could"}},
                    {9, {"not be made, so there is no file to forward."}},
                    {10, {"Please check the disk and this folder, then"}},
                    {11, {"save again."}}};
        case SaveResult::AppFileReadOnly:
            return {{7, {"Your answers have been saved in TANVERON.CFG,"}},
                    {8, {"but the application file ", Name(app), " could"}},
                    {9, {"not be made: the old one is read-only and is"}},
                    {10, {"left as it was. Please make it writable, then"}},
                    {11, {"save again."}}};
        case SaveResult::IdRefused: {
            std::vector<NoticeLine> lines = {{7, {"Your answers have been saved in TANVERON.CFG,"}},
                                             {8, {"but no application file was made: the .QWK"}}};
            AddIdProblem(lines, outcome.packetId, id);
            return lines;
        }
        case SaveResult::ConfigNotWritten:
            return {};
    }
    return {};
}

}  // namespace tv
