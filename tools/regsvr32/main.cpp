// regsvr32 [/u] LIBRARY: runs a library's own registration entry point (DllRegisterServer, or
// DllUnregisterServer with /u) in this separate process, so that a faulty library cannot take the caller down.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <dlfcn.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool unregister = !args.isEmpty() && args.first().compare(QLatin1String("/u"), Qt::CaseInsensitive) == 0;
    if (unregister)
        args.removeFirst();
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: regsvr32 [/u] LIBRARY\n";
        return 2;
    }
    const QByteArray file = QFile::encodeName(args.first());
    void *lib = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        err << "Can't load " << args.first() << ": " << ::dlerror() << "\n";
        return 3;
    }
    const char *entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    using Fn = int (*)();
    auto fn = reinterpret_cast<Fn>(::dlsym(lib, entry));
    if (!fn) {
        err << args.first() << " has no entry point " << entry << "\n";
        return 4;
    }
    const int rc = fn();
    QTextStream(stdout) << entry << " in " << args.first() << (rc == 0 ? " succeeded.\n" : " failed.\n");
    return rc == 0 ? 0 : 1;
}
