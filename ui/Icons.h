#pragma once
// The tool bar's pictures, drawn by the program itself.
#include <QIcon>

namespace aerotrace {

enum class IconKind {
    ArrowDown,
    ArrowUp,
    ArrowLeft,
    ArrowRight,
    ZoomIn,
    ZoomOut,
    BackgroundPicture,
    ServerStopped,
    ServerRunning,
    FrameRate,
    Maximize,
    ClientStopped,
    ClientRunning,
    ClientReconnecting,
    SelectPort,
    Connect,
    BigTable,
    DecoderStatus,
    SetReceiver,
    GotoReceiver,
    DecodedList,
    MainWindow,
    Watchlist,
    AircraftManager,
    IffTimeline,
};

QIcon icon(IconKind kind);

}  // namespace aerotrace
