// Snapshot scene of Fennoral's window with the scheme of the program folder.
#include "colours/frmColor.h"
#include "platform/snapshot/Scenes.h"

namespace {

const scenes::Registrar window(QStringLiteral("fennoral"), QStringLiteral("colour-scheme editor: the window and its preview"),
                               [] {
                                   auto *w = new fennoral::frmColor;
                                   w->Form_Activate();
                                   return w;
                               });

} // namespace
