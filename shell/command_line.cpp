// tanveron's command line: the help and version texts, and the short usage for
// anything else.
#include "shell/command_line.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace tv {

namespace {

#ifndef TANVERON_VERSION
#error "TANVERON_VERSION must be defined by the build"
#endif

constexpr const char* kProgram = "tanveron";

constexpr const char* kHelpText =
    "Usage: tanveron [-C DIR]\n"
    "  or:  tanveron --print [--json] FILE...\n"
    "Fill in and save an application to join the Tanveron BBS network.\n"
    "\n"
    "  -C, --directory=DIR  work in DIR instead of the current folder\n"
    "      --print    print the applications in the files named (.APP or .CFG\n"
    "                 files, or .ZIP and .ARJ archives holding them) and exit\n"
    "      --json     with --print, print them as a JSON array\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version, copyright and licence and exit\n"
    "\n"
    "Run it in the folder where your answers are to be kept. The network's\n"
    "documents are read from that folder, or, when they are not there, from the\n"
    "installed packet folder (" TANVERON_INSTALLED_PACKET_DIR ",\n"
    "or TANVERON_PACKET when set). Files, all in the working folder:\n"
    "  HISTORY.TVR, NETRULES.TVR, HUB&NODE.TVR, CONFLIST.TVR  read by the pager\n"
    "  TANVERON.CFG   the saved answers, read at start and rewritten on a save\n"
    "  QWKID.APP      the application file, a copy of TANVERON.CFG named after\n"
    "                 the BBS's QWK packet id\n"
    "  QWKID.ZIP, QWKID.ARJ  the application file packed by pkzip or arj\n"
    "\n"
    "Environment:\n"
    "  TERM           the terminal type, for its colours and keys\n"
    "  TANVERON_PACKET  the folder of the network's documents, when they are\n"
    "                 not in the working folder\n"
    "  NO_COLOR       when set and not empty, show the screen without colour\n"
    "  LC_ALL, LC_CTYPE, LANG  the first one set names the character set\n"
    "                 (UTF-8, CP437, or plain ASCII for any other)\n"
    "  ESCDELAY       milliseconds to wait after Esc for the rest of a key\n"
    "                 (default 25)\n"
    "  PATH           searched for pkzip, then arj, when saving; the pkzip that\n"
    "                 comes with tanveron is used when PATH has none\n"
    "\n"
    "Keys: arrows, Tab, Home, End and the highlighted letters move and choose;\n"
    "Enter chooses; Esc goes back. The mouse chooses menu items.\n"
    "\n"
    "Screen: 80 x 25, centred on a larger terminal; on a terminal of 24 rows\n"
    "80 x 24, without the status line (the pager shows 21 lines a page). A\n"
    "smaller terminal shows a notice until it is made at least 80 x 24.\n"
    "\n"
    "Exit status:\n"
    "  0  normal end, and after --help or --version\n"
    "  1  no terminal (standard input or output is not one, or it cannot place\n"
    "     the cursor), the terminal hung up, or the help or version text could\n"
    "     not be written\n"
    "  2  an unknown option or an argument on the command line\n"
    "  8  out of memory\n"
    "  128+N  ended by signal N (the terminal is restored first)\n"
    "\n"
    "Manual: man tanveron\n";

constexpr const char* kVersionText =
    "tanveron " TANVERON_VERSION "\n"
    "Copyright (C) 2026 the tanveron authors\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

int UsageError(std::FILE* err, const std::string& problem) {
    std::fprintf(err,
                 "%s: %s\n"
                 "Usage: %s [-C DIR] | --print [--json] FILE... | --help | --version\n"
                 "Try '%s --help' for more information.\n",
                 kProgram, problem.c_str(), kProgram, kProgram);
    return kExitUsage;
}

// Writes the text whole; a full disk or a closed pipe is reported and ends the
// program with status 1, as a GNU program does.
int Print(std::FILE* out, std::FILE* err, const char* text) {
    std::fputs(text, out);
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    const int error = errno;
    std::fprintf(err, "%s: write error: %s\n", kProgram, std::strerror(error));
    return kExitWriteError;
}

enum class Option { None, Help, Version, Directory, Print, Json, Line };

struct LongName {
    std::string_view name;
    Option option;
};
constexpr LongName kLongNames[] = {
    {"help", Option::Help},   {"version", Option::Version}, {"directory", Option::Directory},
    {"print", Option::Print}, {"json", Option::Json},       {"line", Option::Line},
};

// A long option by its name or an unambiguous beginning of it, as getopt_long
// takes it ("--vers").
Option LongOption(std::string_view name) {
    if (name.empty()) return Option::None;
    Option found = Option::None;
    for (const LongName& n : kLongNames) {
        if (n.name == name) return n.option;
        if (n.name.substr(0, name.size()) == name) {
            if (found != Option::None) return Option::None;  // ambiguous
            found = n.option;
        }
    }
    return found;
}

std::string_view LongNameOf(Option option) {
    for (const LongName& n : kLongNames)
        if (n.option == option) return n.name;
    return "";
}

// What the arguments ask for, before the help or version texts are printed.
class Reader {
public:
    explicit Reader(std::FILE* err) : err_(err) {}

    // False after a usage error (already reported).
    bool Read(const std::vector<std::string_view>& args) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string_view arg = args[i];
            const bool hasNext = i + 1 < args.size();
            if (!optionsEnded_ && arg == "--") {
                optionsEnded_ = true;
            } else if (!optionsEnded_ && arg.starts_with("--")) {
                if (!ReadLong(arg, hasNext ? args[i + 1] : std::string_view(), hasNext, i)) return false;
            } else if (!optionsEnded_ && arg.size() > 1 && arg.front() == '-') {
                if (!ReadShort(arg, hasNext ? args[i + 1] : std::string_view(), hasNext, i)) return false;
            } else {
                files_.emplace_back(arg);
            }
        }
        return Check();
    }

    Option chosen = Option::None;
    CommandLine line;

private:
    bool ReadLong(std::string_view arg, std::string_view next, bool hasNext, std::size_t& i) {
        const std::string_view body = arg.substr(2);
        const std::size_t equals = body.find('=');
        const Option option = LongOption(body.substr(0, equals));
        if (option == Option::None) return Fail("unrecognized option '" + std::string(arg) + "'");
        if (option == Option::Directory) {
            if (equals != std::string_view::npos) return TakeDirectory(body.substr(equals + 1));
            if (!hasNext) return Fail("option '--directory' requires an argument");
            ++i;
            return TakeDirectory(next);
        }
        if (equals != std::string_view::npos)
            return Fail("option '--" + std::string(LongNameOf(option)) + "' doesn't allow an argument");
        return Take(option);
    }

    bool ReadShort(std::string_view arg, std::string_view next, bool hasNext, std::size_t& i) {
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const char c = arg[k];
            if (c == 'C') {
                if (k + 1 < arg.size()) return TakeDirectory(arg.substr(k + 1));
                if (!hasNext) return Fail("option requires an argument -- 'C'");
                ++i;
                return TakeDirectory(next);
            }
            const Option option = c == 'h' ? Option::Help : c == 'V' ? Option::Version : Option::None;
            if (option == Option::None) return Fail("invalid option -- '" + std::string(1, c) + "'");
            Take(option);
        }
        return true;
    }

    bool Take(Option option) {
        if (option == Option::Print) line.print = true;
        else if (option == Option::Json) line.print = line.json = true;
        else if (option == Option::Line) line.lineMode = true;
        else if (chosen == Option::None) chosen = option;
        return true;
    }

    bool TakeDirectory(std::string_view folder) {
        if (folder.empty()) return Fail("the folder of -C must not be empty");
        line.directory = std::string(folder);
        return true;
    }

    // Files go with --print only, and --print needs at least one.
    bool Check() {
        if (chosen != Option::None && !line.print && files_.empty()) return true;
        if (line.print) {
            if (files_.empty() && chosen == Option::None) return Fail("--print needs at least one file");
            line.files = std::move(files_);
            return true;
        }
        if (!files_.empty()) return Fail("unexpected argument '" + files_.front() + "'");
        return true;
    }

    bool Fail(const std::string& problem) {
        line.exitNow = UsageError(err_, problem);
        return false;
    }

    std::FILE* err_;
    bool optionsEnded_ = false;
    std::vector<std::string> files_;
};

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err) {
    Reader reader(err);
    if (!reader.Read(args)) return std::move(reader.line);
    CommandLine line = std::move(reader.line);
    if (reader.chosen == Option::Help) line.exitNow = Print(out, err, kHelpText);
    if (reader.chosen == Option::Version) line.exitNow = Print(out, err, kVersionText);
    return line;
}

CommandLine ReadCommandLine(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return ReadCommandLine(args, stdout, stderr);
}

}  // namespace tv
