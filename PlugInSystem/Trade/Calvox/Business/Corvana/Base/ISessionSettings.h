#pragma once

// Where the session runs and how it is set up: the host, the settings store and the program
// folder. UI thread.
#include <string>

class CSettings;
class IMainApp;

class ISessionSettings {
public:
    // Null before Initialize.
    [[nodiscard]] virtual IMainApp* Host() const = 0;
    [[nodiscard]] virtual CSettings& Settings() const = 0;
    // The program folder as the host gives it, ending with '/'.
    [[nodiscard]] virtual const std::string& AppDir() const = 0;

protected:
    ~ISessionSettings() = default;
};
