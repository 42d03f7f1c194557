// The words of the save.
#include "package/save_notice.h"

#include "platform/charset/cp437.h"

namespace tv {

namespace {

NoticePiece Name(std::string_view name) { return {name, NoticePiece::Kind::Name}; }
NoticePiece Glyph(const char& character) { return {std::string_view(&character, 1), NoticePiece::Kind::Glyph}; }

// Why the packet id names no file, on the box's third and fourth lines; each
// ends by saying where to change it, which the fifth finishes.
std::vector<NoticeLine> IdProblem(const PacketIdCheck& check, const std::string& id) {
    const NoticePiece character = Glyph(check.character);
    switch (check.problem) {
        case PacketIdProblem::NoAnswer:
            return {{"packet ID has not been answered. Please give"}, {"it 1 to 8 letters or digits in the"}};
        case PacketIdProblem::TooLong:
            return {{"packet ID is longer than the 8 characters of"}, {"a DOS file name. Please change it in the"}};
        case PacketIdProblem::Character:
            return {{"packet ID holds \"", character, "\", which a DOS file name"},
                    {"cannot hold. Please change it in the"}};
        case PacketIdProblem::NotAscii:
            return {{"packet ID holds \"", character, "\", which the network's DOS"},
                    {"tools may misread. Please change it in the"}};
        case PacketIdProblem::Option:
            return {{"packet ID begins with \"", character, "\", which an archiver"},
                    {"reads as an option. Please change it in the"}};
        case PacketIdProblem::FileList:
            return {{"packet ID begins with \"", character, "\", which an archiver"},
                    {"reads as a file list. Please change it in the"}};
        case PacketIdProblem::DeviceName:
            return {{"packet ID \"", Name(id), "\" names a DOS device, not a"}, {"file. Please change it in the"}};
        case PacketIdProblem::None:
            break;
    }
    return {{}, {}};
}

}  // namespace

std::vector<NoticeLine> PacketIdProblemNotice(const PacketIdCheck& check, const std::string& id) {
    if (check.Usable()) return {};
    std::vector<NoticeLine> lines = IdProblem(check, id);
    lines.push_back({"System Information form and save again."});
    return lines;
}

std::string PacketIdProblemSentence(const PacketIdCheck& check, const std::string& id) {
    std::string words;
    for (const NoticeLine& line : PacketIdProblemNotice(check, id)) words += (words.empty() ? "" : " ") + TextOf(line);
    return words;
}

std::vector<NoticeLine> SaveNotice(const SaveOutcome& outcome, const std::string& id) {
    const std::string_view app = outcome.appFileName;
    const std::string_view archive = outcome.archiver ? std::string_view(outcome.archiver->archiveName) : "";
    switch (outcome.result) {
        case SaveResult::Packed:
            return {{"Your application information has been saved."},
                    {"A file named ", Name(archive), " was created and"},
                    {"contains ", Name(app), ".  Please forward"},
                    {"this file per instructions contained in the"},
                    {"Official Tanveron Information Packet."}};
        case SaveResult::Copied:
            return {{"Your application information has been saved."},
                    {"A file named ", Name(app), " was created"},
                    {"which contains contains your application. "},
                    {"Please this file per instructions contained"},
                    {"in the Official Tanveron Information Packet."}};
        case SaveResult::NotPacked:
            return {{"Your application information has been saved."},
                    {"A file named ", Name(app), " was created, but it"},
                    {"could not be packed into ", Name(archive), ". Please"},
                    {"forward ", Name(app), " per instructions in the"},
                    {"Official Tanveron Information Packet."}};
        case SaveResult::AppFileNotMade:
            return {{"Your answers have been saved in TANVERON.CFG,"},
                    {"but the application file ", Name(app), " could"},
                    {"not be made, so there is no file to forward."},
                    {"Please check the disk and this folder, then"},
                    {"save again."}};
        case SaveResult::AppFileReadOnly:
            return {{"Your answers have been saved in TANVERON.CFG,"},
                    {"but the application file ", Name(app), " could"},
                    {"not be made: the old one is read-only and is"},
                    {"left as it was. Please make it writable, then"},
                    {"save again."}};
        case SaveResult::IdRefused: {
            std::vector<NoticeLine> lines = {{"Your answers have been saved in TANVERON.CFG,"},
                                             {"but no application file was made: the .QWK"}};
            for (NoticeLine& line : PacketIdProblemNotice(outcome.packetId, id)) lines.push_back(std::move(line));
            return lines;
        }
        case SaveResult::ConfigNotWritten:
            break;
    }
    return {};
}

std::string PackProblemLine(const SaveOutcome& outcome) {
    if (outcome.packProblem.empty()) return {};
    const std::string archive = outcome.archiver ? Cp437ToUtf8(outcome.archiver->archiveName) : "the archive";
    return archive + " was not made: " + outcome.packProblem;
}

std::string TextOf(const NoticeLine& line) {
    std::string text;
    for (const NoticePiece& piece : line) text += piece.text;
    return text;
}

}  // namespace tv
