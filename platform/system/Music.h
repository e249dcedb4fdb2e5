// Music: one platform player (Qt Multimedia) for the whole program; a new item replaces the one playing.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace sys {

// Starts playing a sound file; false, with the reason in *error, when the file does not exist or no audio output
// can be had.
bool PlayMusic(const QString &path, QString *error = nullptr);
// Plays the files one after another (a play list for which the desktop has no program); false as PlayMusic
// for the first.
bool PlayMusicList(const QStringList &paths, QString *error = nullptr);
void StopMusic();

// Tests replace the player; an empty function restores it.
using MusicPlayer = std::function<bool(const QString &path)>;
void SetMusicPlayer(MusicPlayer player);

} // namespace sys
