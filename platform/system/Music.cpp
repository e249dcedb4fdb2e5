/*
 * Keeps one media player for the process, created on first use, plus a queue of the list items
 * still to play. PlayMusic clears the queue and starts one file. PlayMusicList fills the queue and
 * starts its first playable item. The player's status handler then takes later items from the
 * queue as each one ends. A function set by SetMusicPlayer, when not empty, gets every path
 * instead of the player.
 */
#include "platform/system/Music.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace sys {

namespace {
// Test hook; when it is not empty, playOne hands the path to it and never creates or touches the
// media player.
MusicPlayer &replacement()
{
    static MusicPlayer player;
    return player;
}

// The rest of a play list, taken in turn as each item ends.
QStringList &queue()
{
    static QStringList rest;
    return rest;
}

// Declared ahead because the status handler in player() calls it to move through the queue.
bool playOne(const QString &path, QString *error);

// Created on first use, owned by the application so it ends with it.
QMediaPlayer *player()
{
    static QMediaPlayer *p = nullptr;
    // Without a QCoreApplication there is no owner for the player, so nullptr comes back and
    // playOne reports it.
    if (!p && QCoreApplication::instance()) {
        p = new QMediaPlayer(QCoreApplication::instance());
        p->setAudioOutput(new QAudioOutput(p));
        QObject::connect(p, &QMediaPlayer::mediaStatusChanged, p, [](QMediaPlayer::MediaStatus status) {
            // Only the end of an item or a source that cannot be loaded moves the list on;
            // loading, buffering and the other statuses are ignored.
            if (status != QMediaPlayer::EndOfMedia && status != QMediaPlayer::InvalidMedia)
                return;
            // An item that cannot be played is passed over.
            while (!queue().isEmpty())
                if (playOne(queue().takeFirst(), nullptr))
                    return;
        });
    }
    return p;
}
} // namespace

void SetMusicPlayer(MusicPlayer player)
{
    replacement() = std::move(player);
}

bool PlayMusic(const QString &path, QString *error)
{
    // A single file drops any list in progress, so the end of this file starts nothing left over.
    queue().clear();
    return playOne(path, error);
}

bool PlayMusicList(const QStringList &paths, QString *error)
{
    // Items that fail are dropped one by one; *error ends up holding the reason of the last path
    // tried.
    queue() = paths;
    while (!queue().isEmpty()) {
        QString why;
        if (playOne(queue().takeFirst(), &why))
            return true;
        if (error)
            *error = why;
    }
    return false;
}

namespace {
bool playOne(const QString &path, QString *error)
{
    if (replacement())
        return replacement()(path);
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("There is no file %1").arg(path);
        return false;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no audio output");
        return false;
    }
    QMediaPlayer *p = player();
    if (!p) {
        if (error)
            *error = QStringLiteral("No application to play in");
        return false;
    }
    // The one player is shared, so the item playing is stopped before the new source is set.
    p->stop();
    p->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    p->play();
    return true;
}
} // namespace

void StopMusic()
{
    // The queue is emptied first, so nothing queued starts after the stop.
    queue().clear();
    if (QMediaPlayer *p = player())
        p->stop();
}

} // namespace sys
