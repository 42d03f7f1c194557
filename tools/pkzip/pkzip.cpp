// pkzip: a small ZIP archiver on libzip that takes PKZIP's command-line form,
// for hosts without PKZIP:  pkzip [-m] [-e{x|n|f|s|0}] ARCHIVE[.ZIP] FILE...
// Files are added to the archive or replace entries of the same name; with -m
// they are deleted once the archive has been written. Entry names are the DOS
// names in CP437 (as PKZIP stores them), so DOS and Unix unzippers agree.
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/charset/ascii_case.h"
#include "platform/charset/cp437.h"
#include "platform/os/host_files.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr zip_uint32_t kDosArchiveBit = 0x20;

#ifndef TANVERON_VERSION
#error "TANVERON_VERSION must be defined by the build"
#endif

constexpr const char* kShortUsage = "Usage: pkzip [-m] [-e{x|n|f|s|0}] archive[.zip] file...\n";

constexpr const char* kHelp =
    "Usage: pkzip [-m] [-e{x|n|f|s|0}] archive[.zip] file...\n"
    "Add files to a ZIP archive, with the command line of PKZIP for DOS.\n"
    "\n"
    "  -m             move: delete the files once they are in the archive\n"
    "  -ex            maximum compression\n"
    "  -en, -e        normal compression (the default)\n"
    "  -ef            fast compression\n"
    "  -es            super fast compression\n"
    "  -e0            no compression (store)\n"
    "  -a             add (what pkzip always does)\n"
    "  --             end of the options\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version, copyright and licence and exit\n"
    "Options may be grouped after one dash (-mex).\n"
    "\n"
    "Files: each FILE is read and added to ARCHIVE (.ZIP is added to a name\n"
    "without an extension), replacing an entry of the same name; the archive is\n"
    "created when missing and written through a temporary file beside it.\n"
    "\n"
    "Environment: none is read.\n"
    "\n"
    "Exit status:\n"
    "  0  the archive was written (and, with -m, the files deleted)\n"
    "  1  a file or the archive could not be read, written or deleted, or this\n"
    "     help or the version could not be written\n"
    "  2  a wrong option, or no archive or no file named\n"
    "\n"
    "Manual: man pkzip\n";

constexpr const char* kVersionText = "pkzip (tanveron) " TANVERON_VERSION
                                     "\n"
                                     "Copyright (C) 2026 the tanveron authors\n"
                                     "License: MIT <https://opensource.org/licenses/MIT>\n"
                                     "This is free software: you are free to change and redistribute it.\n"
                                     "There is NO WARRANTY, to the extent permitted by law.\n";

struct Options {
    bool help = false;
    bool version = false;
    bool move = false;
    int level = 6;  // deflate level; 0 stores the files
    std::string archive;
    std::vector<std::string> files;
};

// One line on standard error, and the exit code for it.
int Fail(const std::string& message, int code = kFailed) {
    std::fprintf(stderr, "pkzip: %s\n", message.c_str());
    return code;
}

// A wrong command line: what is wrong, the short usage and where to read more.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "pkzip: %s\n%sTry 'pkzip --help' for more information.\n", message.c_str(), kShortUsage);
    return kUsageError;
}

// The help or the version on standard output; a failed write ends with status 1.
int Print(const char* text) {
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kOk;
    return Fail(std::string("write error: ") + std::strerror(errno));
}

std::optional<int> LevelFor(char c) {
    // clang-format off
    switch (c) {
        case 'x': case 'X': return 9;
        case 'n': case 'N': return 6;
        case 'f': case 'F': return 2;
        case 's': case 'S': return 1;
        case '0': return 0;
        default: return std::nullopt;
    }
    // clang-format on
}

// Reads one dash group such as "-mex"; an error message when it is not valid.
std::optional<std::string> ReadOptionGroup(std::string_view group, Options& options) {
    for (std::size_t i = 1; i < group.size(); ++i) {
        const char c = group[i];
        if (c == 'm' || c == 'M') {
            options.move = true;
        } else if (c == 'h' || c == '?') {
            options.help = true;
        } else if (c == 'V') {
            options.version = true;
        } else if (c == 'a' || c == 'A') {
            // add: what the program does anyway
        } else if (c == 'e' || c == 'E') {
            if (i + 1 >= group.size()) {
                options.level = 6;
                continue;
            }
            const auto level = LevelFor(group[++i]);
            if (!level) return "unknown compression -e" + std::string(1, group[i]);
            options.level = *level;
        } else {
            return "invalid option -- '" + std::string(1, c) + "'";
        }
    }
    return std::nullopt;
}

// An archive name without an extension gets ".ZIP", as PKZIP gives it.
std::string ArchiveName(const std::string& name) {
    return std::filesystem::path(name).has_extension() ? name : name + ".ZIP";
}

// The entry name of a file: its own name without the folder, in CP437 when every
// character has a CP437 form, otherwise in UTF-8 (and marked so).
struct EntryName {
    std::string bytes;
    zip_flags_t encoding;
};

EntryName EntryNameFor(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string dos = tv::Utf8ToCp437(name);
    if (tv::Cp437NameToUtf8(dos) == name) return {dos, ZIP_FL_ENC_CP437};
    return {name, ZIP_FL_ENC_UTF_8};
}

std::string ZipError(zip_t* archive) { return zip_strerror(archive); }

int AddFile(zip_t* archive, const std::string& path, int level) {
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, nullptr);
    if (!source) return Fail("cannot read " + path);
    const EntryName entry = EntryNameFor(path);
    const zip_int64_t index = zip_file_add(archive, entry.bytes.c_str(), source, ZIP_FL_OVERWRITE | entry.encoding);
    if (index < 0) {
        zip_source_free(source);
        return Fail("cannot add " + path + ": " + ZipError(archive));
    }
    // Made on DOS with the archive attribute, as PKZIP marks its entries, so
    // unzippers read the names as CP437.
    if (zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_DOS, kDosArchiveBit) !=
        0)
        return Fail("cannot set attributes for " + path + ": " + ZipError(archive));
    const auto method = level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, static_cast<zip_uint32_t>(level)) !=
        0)
        return Fail("cannot set compression for " + path + ": " + ZipError(archive));
    return kOk;
}

int OpenArchive(const std::string& name, zip_t*& archive) {
    int error = 0;
    archive = zip_open(name.c_str(), ZIP_CREATE, &error);
    if (archive) return kOk;
    zip_error_t details;
    zip_error_init_with_code(&details, error);
    const std::string message = "cannot open " + name + ": " + zip_error_strerror(&details);
    zip_error_fini(&details);
    return Fail(message);
}

// Every file is checked before the archive is touched, so a bad name changes
// nothing. Two files that would be stored under the same entry name (as DOS
// compares names, without regard to case) are refused: one would replace the
// other in the archive, and a move would then delete both.
int CheckFiles(const Options& options) {
    std::map<std::string, std::string> entries;  // upper-cased entry name -> file
    for (const auto& file : options.files) {
        if (!tv::IsRegularFile(file)) return Fail("cannot find " + file);
        if (tv::SameFile(file, options.archive)) return Fail("cannot add " + file + " to itself");
        const auto [at, added] = entries.emplace(tv::AsciiUpper(EntryNameFor(file).bytes), file);
        if (!added) return Fail("cannot add both " + at->second + " and " + file + ": the same entry name");
    }
    return kOk;
}

int Archive(const Options& options) {
    if (const int rc = CheckFiles(options); rc != kOk) return rc;
    zip_t* archive = nullptr;
    if (const int rc = OpenArchive(options.archive, archive); rc != kOk) return rc;
    for (const auto& file : options.files) {
        if (const int rc = AddFile(archive, file, options.level); rc != kOk) {
            zip_discard(archive);
            return rc;
        }
    }
    // libzip writes a temporary file and renames it over the archive here.
    if (zip_close(archive) != 0) {
        const int rc = Fail("cannot write " + options.archive + ": " + ZipError(archive));
        zip_discard(archive);
        return rc;
    }
    if (!options.move) return kOk;
    int rc = kOk;
    for (const auto& file : options.files)
        if (::unlink(file.c_str()) != 0 && tv::IsRegularFile(file)) rc = Fail("cannot delete " + file);
    return rc;
}

// A long option by its name or an unambiguous beginning of it ("--vers").
std::optional<std::string> ReadLongOption(std::string_view arg, Options& options) {
    const std::string_view body = arg.substr(2);
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const bool help = !name.empty() && std::string_view("help").starts_with(name);
    const bool version = !name.empty() && std::string_view("version").starts_with(name);
    if (!help && !version) return "unrecognized option '" + std::string(arg) + "'";
    if (equals != std::string_view::npos)
        return std::string("option '--") + (help ? "help" : "version") + "' doesn't allow an argument";
    (help ? options.help : options.version) = true;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    Options options;
    bool optionsEnded = false;
    std::vector<std::string> operands;
    for (std::string_view arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.starts_with("--")) {
            if (const auto error = ReadLongOption(arg, options)) return UsageError(*error);
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            if (const auto error = ReadOptionGroup(arg, options)) return UsageError(*error);
        } else {
            operands.emplace_back(arg);
        }
    }
    if (options.help) return Print(kHelp);
    if (options.version) return Print(kVersionText);
    if (operands.empty()) return UsageError("no archive named");
    if (operands.size() == 1) return UsageError("nothing to do: no files named");
    options.archive = ArchiveName(operands.front());
    options.files.assign(operands.begin() + 1, operands.end());
    return Archive(options);
}
