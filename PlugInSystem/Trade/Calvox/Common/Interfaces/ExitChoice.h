#pragma once

// What the exit dialog answers and the host acts on. Any other value closes the window
// without the exit steps.
enum ExitChoice : int {
    ExitChoiceExit = 1,      // exit (possibly through the updater)
    ExitChoiceRestart = 2,   // exit and start again (log in anew)
    ExitChoiceMinimise = 3,  // minimise the main window
    ExitChoiceStay = 4,      // keep the window (also a dialog closed without a choice)
};
