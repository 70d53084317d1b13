#pragma once

// Opens the one-key operations dialog over the process's data manager, group store and
// settings, and lets the manager dialog reach the open one. UI thread.
class CWnd;
class IPolicyManagerHost;

// Runs the dialog modally in mode over parent; its result (0 without a data manager).
int RunOneKeyDialog(int mode, CWnd* parent, IPolicyManagerHost* host);
// The open dialog, if any, checks its list again / empties it.
void RecheckOpenOneKeyDialog();
void ClearOpenOneKeyDialog();
