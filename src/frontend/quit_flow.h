#pragma once

/// Asks whether the player wants to quit and, if so, has the main window close.
void RunPreQuit();
