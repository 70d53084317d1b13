#pragma once

// Why a settings file the program needs could not be read, and the sentence that tells the
// investor: which file, and what is wrong with it.
#include <string>

enum class ESettingsFileFault {
    Missing,     // no such file
    NotAFile,    // a folder or another kind of entry
    Unreadable,  // there, but it cannot be opened or read
    TooLarge,    // larger than any settings file
    Empty,       // no bytes at all
    NotBlocks,   // enciphered files are whole blocks of 16 bytes: cut short, or never enciphered
    NotText,     // deciphers to noise: another key, or damaged
    CutShort,    // deciphers to text that stops inside a line
    NoKey,       // the deployment file has no settings key
    NoServers,   // read whole, but it names no trade server
};

struct SSettingsFileFault {
    ESettingsFileFault kind = ESettingsFileFault::Missing;
    std::string path;  // the file that could not be read
};

// "<path>：<reason>", UTF-8.
[[nodiscard]] std::string SettingsFileFaultText(const SSettingsFileFault& fault);

// The fault of a file that could not be opened for reading: missing, not a file or unreadable.
[[nodiscard]] SSettingsFileFault FaultOfUnopenedFile(const std::string& path);
