#pragma once

// The click handlers of the main window's three buttons. Each works on the start window through the
// runtime's operations and keeps nothing once it returns.

// "计算": reads the six inputs, computes, writes the nine result fields.
void onComputeClicked();

// "重置": writes a single space into every edit box and every result label.
void onResetClicked();

// "退出": destroys the main window, which ends the program.
void onExitClicked();
