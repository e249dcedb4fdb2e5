// The store of recently used connection strings ("_ConStr.txt" in the program folder, newest first). A password
// never stands there: its pair is kept as "OptionRx=" and a random reference, and the password itself goes to the
// user's keyring, or sealed with the user's key into "_ConStr.key" beside the store. Entries of the earlier form
// (a scrambled value after "OptionRx=") are still read.
#pragma once
#include <QString>

namespace connstore {

// The store file and its file of sealed passwords.
QString StorePath();
QString SealedPath();

// A string with an "OptionRx=" pair comes back usable, with "Password=" and the password, and the store is left
// alone; any other string comes back unchanged and is recorded on top of the store. A "Password=" or "PWD=" pair
// (any case, any place, a quoted value may hold ";") is recorded as a reference.
QString Shifr(const QString &sIn);

// The earlier form: pads the password and puts a filler character after each character (up to the filler's
// length), and the reverse: keeps the characters at the odd positions and drops the pads.
QString ScramblePassword(const QString &text);
QString UnscramblePassword(const QString &text);

} // namespace connstore
