#pragma once

// The ways into the schedule window from the main window, which start-up wires: 水泵表… in the
// main window's menu (Ctrl+O), a CSV file dropped onto it, and a file named on the command line
// ("Open with", a file dropped onto the program). One schedule window at a time, made when first
// asked for, so that start-up without a file costs nothing.

#include "window_sheet/sheet_commands.h"

#include <QString>
#include <QWidget>

class ScheduleWindow;

// 水泵表…: without a schedule open, the open dialog; with one, its window raised.
void showScheduleWindow(QWidget* mainWindow);
// The schedule window on a file, made if there is none.
void openScheduleFile(QWidget* mainWindow, const QString& path);
// The main window's menu entry and shortcut for 水泵表….
WindowCommand scheduleCommand(QWidget* mainWindow);
// A CSV file dropped anywhere onto the main window, its edit boxes included, opens it.
void acceptScheduleDrops(QWidget* mainWindow);

// The main window's schedule window, made if there is none yet.
ScheduleWindow* scheduleWindowFor(QWidget* mainWindow);
