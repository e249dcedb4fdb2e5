// The SQL text the editor benchmarks load: n lines mixing keywords, functions, strings, comments and a block comment.
#pragma once
#include <QString>
#include <QStringList>

inline QString script(int n)
{
    static const QStringList pattern = {
        QStringLiteral("SELECT o.Id, o.Placed, CONVERT(varchar(10), o.Placed, 104) AS Day -- order day"),
        QStringLiteral("  FROM Orders o WITH (NOLOCK) WHERE o.CustomerId = @CustomerId AND o.Total > 0"),
        QStringLiteral("/* totals of one customer,"),
        QStringLiteral("   newest first */ SET @n = @@ROWCOUNT"),
        QStringLiteral("IF @name IS NULL PRINT 'Customer ' + LTRIM(STR(@id)) + ' not found'"),
        QStringLiteral("INSERT INTO #t (a, b) VALUES (1, 'x'), (2, 'y')"),
        QString(),
    };
    QString s;
    s.reserve(qsizetype(n) * 70);
    for (int i = 0; i < n; ++i) {
        s += pattern.at(i % pattern.size());
        s += QStringLiteral("\r\n");
    }
    return s;
}
