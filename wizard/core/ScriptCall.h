// The state of one executor call: the code still to run and the whole translated text for backward jumps.
#pragma once
#include "wizard/core/ScriptCodeCursor.h"
#include "wizard/core/ScriptInterpreter.h"
#include "wizard/core/ScriptLabels.h"

namespace orvane {

// The record that ends every stored SUB.
inline const QString kEndSubRecord = QStringLiteral("0000008END SUB:");

struct ScriptInterpreter::Call {
    script::CodeCursor code;
    QString full;
    script::LabelIndex labels; // of full, built at the first jump that needs it
    bool jumpPending = false;
    bool collecting = false;
    bool ended = false;
    int counter = 0;
};

} // namespace orvane
