#pragma once
// What the decoder link shows and hides in the main window: menus, buttons and captions that
// depend on the decoder found. The window binds its controls to these fields.
#include <string>

namespace aerotrace {

struct DecoderMenus {
    // Shown by the kind of decoder found.
    bool kestrelMenu = false;  // `Kestrel1`
    std::string kestrelMenuCaption = "Kestrel";
    bool beastMenu = false;         // `Beast2`
    bool rxControlButtons = false;  // `ButtonStart`, `ButtonStop`
    bool progressBar = false;       // `ProgressBar1`
    bool analogueLabels = false;    // `Label3`, `Label6`
    bool modeRadioGroup = false;    // `RadioGroup1`

    // Kestrel items shown by firmware version.
    bool rs232Menus = false;          // `RS232speed1`, `RS232polarity1` (v >= 7, not GNS5890)
    bool enableHeartbeat = false;     // `enableheartbeat1` (v >= 9)
    bool decoderStatus = false;       // `decoderstatus1`, `ToolButton24` (v >= 9)
    bool nearTargets = false;         // `closetargets1` (v >= 9)
    bool binaryDataFormat = false;    // `binarydataformat1` (v >= 10)
    bool automaticOffset = false;     // `automatic1` (v >= 10)
    bool i2cMenu = false;             // `I2C1` (v >= 11)
    bool activateBootloader = false;  // `activateBootloader1` (Kestrel, not GNS5890)

    // Port selection and connecting; off while the port is open.
    bool portSelectEnabled = true;         // `ToolButton16`, `selcetCOMport1`, `Button1`
    bool portSelectIndeterminate = false;  // `ToolButton16` drawn in its indeterminate state
    bool connectEnabled = true;            // `connect1`

    // Captions and image indexes of the switch items.
    std::string timeTagCaption = "enable MLAT";  // `usetimetag1`
    int timeTagImage = 35;
    std::string heartbeatCaption = "enable heart beat";  // `enableheartbeat1`
    int heartbeatImage = 59;
    std::string beastTimeTagCaption = "enable MLAT";  // `enabletimetag1`
    int beastTimeTagImage = 35;

    bool waitCursor = false;
};

}  // namespace aerotrace
