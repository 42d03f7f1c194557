// Fuzzes the configuration file reader: any bytes as TANVERON.CFG must load
// without a crash or a hang into fields of at most 121 characters with no NUL
// and no CR; the same bytes read from memory must give the same fields; the
// line reader must make progress on every line it delivers; and what was
// loaded, saved and loaded again must come back unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/text_file.h"
#include "record/config_file.h"
#include "tests/record/config_fixture.h"

namespace {

std::string scratchFolder;

void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

// A scratch folder for the whole run, on a memory file system when there is one,
// made the current folder and removed at exit.
void EnterScratchFolder() {
    static bool entered = false;
    if (entered) return;
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
    std::string folder = (base / "tanveron-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) __builtin_trap();
    scratchFolder = folder;
    std::atexit(RemoveScratchFolder);
    entered = true;
}

std::vector<std::string> FieldsOf(const tv::AppRecord& record) {
    std::vector<std::string> fields;
    for (const std::string* field : record.Fields()) fields.push_back(*field);
    return fields;
}

std::vector<std::string> Load() {
    tv::AppRecord record;
    tv::LoadDefaults(record);
    if (tv::ReadConfig(record) != tv::ConfigRead::Read) __builtin_trap();
    return FieldsOf(record);
}

void CheckField(const std::string& field) {
    if (field.size() > tv::kLineMax) __builtin_trap();
    if (field.find('\0') != std::string::npos || field.find('\r') != std::string::npos) __builtin_trap();
}

// Every line of the file, as the pager reads it: each delivered line moves the
// position on, so the loop ends.
void ReadAllLines() {
    tv::TextFile file;
    if (!tv::OpenTextFile(file, "tanveron.cfg", tv::TextFile::Mode::Read)) __builtin_trap();
    std::string line;
    std::uint64_t before = file.position;
    while (tv::ReadLine(file, line)) {
        CheckField(line);
        if (file.position <= before || file.position > file.size) __builtin_trap();
        before = file.position;
        tv::AtEndOfFile(file);
    }
    if (!line.empty() || !tv::AtEndOfFile(file)) __builtin_trap();
    tv::CloseTextFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnterScratchFolder();
    {
        std::ofstream out("TANVERON.CFG", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ReadAllLines();
    const std::vector<std::string> loaded = Load();
    for (const std::string& field : loaded) CheckField(field);

    // The same bytes in memory (as the application reader has them) read alike.
    tv::AppRecord fromMemory;
    const tv::ConfigBytesRead read =
        tv::ReadConfigBytes(std::string_view(reinterpret_cast<const char*>(data), size), fromMemory);
    if (FieldsOf(fromMemory) != loaded || read.lines < 0 || read.lines > tv::kConfigLines) __builtin_trap();

    // Saving what was loaded and loading it again changes nothing but the spare line.
    {
        tv::AppRecord record;
        tv::LoadDefaults(record);
        tv::ReadConfig(record);
        if (!tv::WriteConfig(record)) __builtin_trap();
    }
    std::vector<std::string> expected = loaded;
    expected[tv::test::SpareLine()].clear();
    if (Load() != expected) __builtin_trap();
    return 0;
}
