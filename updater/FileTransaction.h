// File changes that are kept or undone together: replaced and deleted files are first renamed to backups
// beside them, new folders are remembered, and Rollback puts everything back as it was.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace vazi {

class FileTransaction {
public:
    FileTransaction() = default;
    FileTransaction(const FileTransaction &) = delete;
    FileTransaction &operator=(const FileTransaction &) = delete;
    ~FileTransaction();

    // Creates the folders of path that are missing.
    bool MakeFolders(const QString &folder, QString *error);
    // Copies source over target; an existing target is kept as a backup until Commit.
    bool CopyFile(const QString &source, const QString &target, QString *error);
    // Removes target (a missing one is no error); it is kept as a backup until Commit.
    bool RemoveFile(const QString &target, QString *error);

    // Drops the backups: the changes stay.
    void Commit();
    // Undoes every change in reverse order. Uncommitted transactions roll back when destroyed.
    void Rollback();

private:
    struct Step {
        enum Kind { NewFolder, NewFile, Backup } kind;
        QString path;   // the folder, the new file, or the original name of a backed-up file
        QString backup; // Backup only
    };
    bool BackUp(const QString &target, QString *error);

    std::vector<Step> m_steps;
    bool m_done = false;
};

} // namespace vazi
