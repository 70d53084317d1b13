#pragma once

// The button row that ends the editor's small dialogs: IDOK and IDCANCEL under their texts,
// at the right or centred.
class CWidgetWnd;
class QBoxLayout;

void AddOkCancelRow(CWidgetWnd& dialog, QBoxLayout* layout, const char* okText, const char* cancelText, bool centred);
