#pragma once

// Small secrets of the current user (the proxy password) kept out of the program's settings
// files: one file in the user's configuration folder, readable by the user alone (0600),
// enciphered and authenticated with a random key of this user that lives beside it (also
// 0600). Another user of the machine, or a copy of the program folder, sees nothing.
#include <optional>
#include <string>
#include <string_view>

class CUserSecretStore final {
public:
    static constexpr const char* kKeyFileName = "UserSecrets.key";
    static constexpr const char* kStoreFileName = "UserSecrets.dat";

    // The store in plat::UserConfigFolder().
    CUserSecretStore();
    // The store in another folder (ending with '/').
    explicit CUserSecretStore(std::string folder);

    // The value, or nothing when it is absent or the store cannot be read (missing, altered,
    // another user's, or its key is lost).
    [[nodiscard]] std::optional<std::string> Get(std::string_view name) const;
    // False when the store could not be written; the old store then stays as it was.
    [[nodiscard]] bool Set(std::string_view name, std::string_view value);
    [[nodiscard]] bool Erase(std::string_view name);

    [[nodiscard]] std::string StorePath() const { return m_folder + kStoreFileName; }
    [[nodiscard]] std::string KeyPath() const { return m_folder + kKeyFileName; }

private:
    std::string m_folder;
};
