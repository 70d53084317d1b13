#pragma once

// The e-contract products the central plug-in keeps (its "410231" fund list text), read into a
// table as an answer is read. UI thread.
class CTextTable;
class ITradeBusiWndManager;

// The table holds the kept list; it is emptied when the manager has none or the text does not
// read as a 410231 answer.
void LoadKeptFundList(ITradeBusiWndManager* manager, CTextTable& table);
