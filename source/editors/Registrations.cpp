#include "editors/Registrations.h"

#include <optional>

#include "core/Screens.h"
#include "editors/CharacterEditorState.h"
#include "editors/ChartingState.h"
#include "editors/FlxUIDropDownMenuCustom.h"

// Tables, then screens, each sorted by name.
void registerEditors() {
    reflectCharacterEditorState();
    reflectChartingState();
    reflectFlxUIDropDownMenuCustom();

    Screens::add<CharacterEditorState>("CharacterEditorState");
    // Gameplay opens it on the song's opponent; a chart without one opens the editor's own default.
    Screens::addWithArg("CharacterEditorState",
                        [](const std::string& character) -> std::shared_ptr<FlxState> {
                            return std::make_shared<CharacterEditorState>(
                                character.empty() ? std::nullopt : std::optional<std::string>(character));
                        });
    Screens::add<ChartingState>("ChartingState");
}
