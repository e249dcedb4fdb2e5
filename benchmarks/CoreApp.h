// The one QCoreApplication of a data benchmark, made at first use.
#pragma once
#include <QCoreApplication>

inline QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}
