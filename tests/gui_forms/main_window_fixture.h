#pragma once

#include <QWidget>
#include <optional>

#include "gui/forms/About.h"
#include "gui/forms/Debugmessage.h"
#include "gui/forms/Main.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/placement_keeper.h"
#include "gui/model/main_window_model.h"
#include "gui/model/run_folder.h"
#include "gui/model/settings_session.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {

// The main window outside the program, as designed (no settings file read,
// no preset applied), with plain windows and a result folder of its own as
// the peers it opens and writes into.
struct StandaloneMainForm {
    ProgramFolders folders;
    MainWindowModel model;
    SettingsSession session{folders.Program(), model.Changes()};
    PlacementKeeper placements{session.Placements(), std::nullopt, {1600, 1000}};
    ScriptedDialogs dialogs;
    QWidget target_window;
    TAboutBox about_box;
    TDebugMessageForm debug_messages;
    TFormSimMsg messages;
    RunFolder run_folder = RunFolder::Create(folders.Temporary(), CurrentLocalTime());
    TMainForm form{model,
                   session,
                   placements,
                   dialogs,
                   folders.Context(),
                   MainFormPeers{.target_window = target_window,
                                 .about_box = about_box,
                                 .debug_messages = debug_messages,
                                 .messages = messages,
                                 .run_folder = run_folder}};
};

}  // namespace korvane::testing
