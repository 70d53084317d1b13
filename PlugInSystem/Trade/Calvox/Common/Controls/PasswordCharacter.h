#pragma once

// Masked texts show '*' for each character, whatever the desktop style would draw. UI thread.
class QLineEdit;

// masked: the edit shows '*' for every character; otherwise its text in the clear.
void SetStarMasked(QLineEdit* edit, bool masked);
