#pragma once

// The program's start before any window is made: the decimal separator, the
// engine's folders and the settings file the program starts with.
namespace korvane {

class Dialogs;
class MainWindowModel;
class SettingsSession;
struct StartUpContext;

// A comma separator of the desktop is told about, and from then on every
// number is read and written with the dot. Old results leave "spc", the
// program folder becomes the current folder, the settings file of the
// command line (else the default file, else the MEIS preset) is read, and
// the geometry is derived from its angles; the parameters then count as
// saved. Problems on the way are told through `dialogs`. Throws
// ResultFolderError when "spc" cannot be created.
void StartProgram(const StartUpContext& context, MainWindowModel& model, SettingsSession& session,
                  Dialogs& dialogs);

}  // namespace korvane
