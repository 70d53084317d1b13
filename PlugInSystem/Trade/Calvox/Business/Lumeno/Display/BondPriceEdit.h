#pragma once

// The price edit of the bond order view. It lives in the plug-in's own namespace beside the
// shared library's price edit, which it does not resemble: it filters typed characters one by
// one (digits and a single point, at most a number of characters and of decimals) and keeps no
// limit or last valid text. UI thread.
#include <QLineEdit>

#include <string_view>

namespace lumeno {

// Whether a typed character goes into text whose selection runs from selStart to selEnd:
// backspace (8) and character 16 always; nothing more once the text is full and nothing is
// selected; nothing more after the point once its decimals are full; a point only while there is
// none; digits. Everything else is dropped.
[[nodiscard]] bool AcceptsPriceCharacter(std::string_view text, int selStart, int selEnd, char typed, int maxLength,
                                         int decimals);

// The edit's format for a market: (8, 2) for Shanghai, markets '1' and '3', (9, 3) otherwise.
struct SPriceEditFormat {
    int maxLength;
    int decimals;
};
[[nodiscard]] SPriceEditFormat PriceEditFormatOfMarket(char market);

class CPriceEdit final : public QLineEdit {
public:
    static constexpr int kDefaultMaxLength = 9;
    static constexpr int kDefaultDecimals = 3;

    explicit CPriceEdit(QWidget* parent = nullptr);

    void SetFormat(int maxLength, int decimals);
    [[nodiscard]] int MaxLength() const { return m_maxLength; }
    [[nodiscard]] int Decimals() const { return m_decimals; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_maxLength = kDefaultMaxLength;
    int m_decimals = kDefaultDecimals;
};

}  // namespace lumeno
