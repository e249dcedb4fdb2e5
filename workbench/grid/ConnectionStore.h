// The store of recently used connection strings ("_ConStr.txt" in the program folder, newest first). A password
// never stands there in clear: its pair is kept as "OptionRx=" and the scrambled value.
#pragma once
#include <QString>

namespace connstore {

// The store file.
QString StorePath();

// A string with a scrambled "OptionRx=" value comes back usable, with "Password=" and the plain value, and the
// store is left alone; any other string comes back unchanged and is recorded on top of the store.
QString Shifr(const QString &sIn);

// Pads the password and puts a filler character after each character (up to the filler's length).
QString ScramblePassword(const QString &text);
// Keeps the characters at the odd positions and drops the pads.
QString UnscramblePassword(const QString &text);

} // namespace connstore
