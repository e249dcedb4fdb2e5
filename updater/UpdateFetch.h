// Brings the oldest update not yet received from the update store (named in the update root's
// "DravoDir.txt") into the update folder, flat, and records its identifier once all its files arrived.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace vazi {

struct FetchResult {
    enum Status { Refused, NoStoreFile, NoStore, NothingNew, Received, Incomplete } status = NothingNew;
    QString message;    // Refused and NoStoreFile: what to tell the user
    QString identifier; // the update fetched
    bool othersFound = false;
    QStringList lines;  // "Copied …" lines and copy errors, in order
};

class UpdateSession;

// The store, the update's folder, its sub-folders and files must pass the trust rule and are opened without
// following links; any that does not refuses the whole update. Files arrive with modes taken from the update
// folder, not from the store.
FetchResult FetchUpdate(UpdateSession &session, const std::function<void(const QString &)> &progress = {});

} // namespace vazi
