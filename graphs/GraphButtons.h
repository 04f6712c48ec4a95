// The graph buttons cmdG(0) to cmdG(5) of the main window's result and data pages: each opens
// the graph window of its graph kind, or brings it up when it is open already.
#pragma once

class MainForm;

/// The graph kind graph button `index` opens: 0 to 3 their own kind; 4 and 5 (the data pages)
/// the kind of data type `dataType` (1 and 2 kind 0, 3 kind 1, 4 kind 4, 5 kind 3). Any other
/// button or data type keeps `current`.
int GraphKindOfButton(int index, int dataType, int current);

/// Connects the Click of every graph button of `form` to cmdG_Click. Runs once, when the
/// window is designed.
void ConnectGraphButtons(MainForm& form);

/// Click of graph button `index`: prepares the graph series of the case shown, saves it so its
/// files hold what the pages show, makes the button's kind the current graph kind, and opens
/// the kind's graph window (or brings the open one up unchanged). A case that cannot be saved
/// is reported and no window opens.
void cmdG_Click(int index);
