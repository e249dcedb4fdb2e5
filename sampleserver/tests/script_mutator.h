// Mutates a script for the fuzz tests: cuts, doubles, swaps and sprinkles tokens, reproducibly from the seed.
#pragma once

#include <QString>
#include <iterator>
#include <random>

// Applies one to four random edits to s and returns the result. Every choice comes from rng, so
// the same seed and the same input always give the same script.
template <size_t N>
QString MutateScript(QString s, std::mt19937 &rng, const char *const (&tokens)[N])
{
    // Returns a value in [0, n), or 0 when n is zero or less, so an empty script still gets
    // position 0 and a length of 1.
    auto pick = [&](int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); };
    const int edits = 1 + pick(4);
    for (int e = 0; e < edits; ++e) {
        const int n = int(s.size());
        const int at = pick(n + 1);
        const int len = 1 + pick(qMin(40, n + 1));
        switch (pick(5)) {
        case 0:
            s.remove(at, len);
            break;
        case 1:
            s.insert(at, s.mid(pick(n), len));
            break;
        case 2:
            s.insert(at, QLatin1Char(' ') + QString::fromUtf8(tokens[pick(int(N))]) + QLatin1Char(' '));
            break;
        case 3:
            if (n > 1) {
                const int other = pick(n);
                // at can equal n, the end position, so it is reduced modulo n to stay on a
                // character.
                const QChar c = s[at % n];
                s[at % n] = s[other];
                s[other] = c;
            }
            break;
        default:
            // Inserts len copies of one character, chosen from four fixed ones.
            s.insert(at, QString(len, QChar(u"(9'Ж"[pick(4)])));
            break;
        }
    }
    return s;
}
