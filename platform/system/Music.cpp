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
MusicPlayer &replacement()
{
    static MusicPlayer player;
    return player;
}

// Created on first use, owned by the application so it ends with it.
QMediaPlayer *player()
{
    static QMediaPlayer *p = nullptr;
    if (!p && QCoreApplication::instance()) {
        p = new QMediaPlayer(QCoreApplication::instance());
        p->setAudioOutput(new QAudioOutput(p));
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
    p->stop();
    p->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    p->play();
    return true;
}

void StopMusic()
{
    if (QMediaPlayer *p = player())
        p->stop();
}

} // namespace sys
