#pragma once

// The unlock check of the lock screen: the typed text against the account's trading password,
// letters compared without regard to case, in a time that depends only on the longer length,
// so the time taken tells nothing of where the texts differ. Both texts are wiped by their
// holders once compared.
#include <string>
#include <string_view>

[[nodiscard]] bool PasswordMatches(std::string_view typed, std::string_view stored);

// Wipes the text it guards when it goes (the characters, then the length).
class SecretText {
public:
    explicit SecretText(std::string& text) : m_text(text) {}
    ~SecretText();
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

private:
    std::string& m_text;
};
