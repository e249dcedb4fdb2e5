/*
 * Holds the fixed table of the ten tool-window kinds and answers lookups into it by kind number.
 * Each row sits at the index equal to its own kind field, so a kind is looked up by direct
 * indexing rather than by search. Kinds 6 and 7 reuse the ProgIDs of kinds 2 and 1, so the same
 * control class serves two kinds.
 */
#include "workbench/toolwin/ToolKinds.h"

namespace toolwin {

namespace {
// clang-format off
const ToolKindInfo kKinds[ToolKindCount] = {
    {0, "DB Explorer", "mnu_ucExplore",  "DB Explorer", "Talvo.ucExplore", "DataBase Explorer",   "mexpl", "FindObject", true,  false},
    {1, "DB Grid",     "mnu_ucDBGrid",   "DB Grid",     "Talvo.ucDBGrid",  "DataBase Grid",       "mGrid", "OpenGrid",   true,  false},
    {2, "DB Editor",   "mnu_ucDBEdit",   "DB Editor",   "Talvo.ucDBEdit",  "DataBase Editor",     "mEdit", "OpenText",   true,  true},
    {3, "Queries",     "mnu_ucQueries",  "Queries",     "Talvo.ucQueries", "Application queries", "mQry",  "",           true,  false},
    {4, "Debugger",    "mnu_ucDebug",    "Debugger",    "Talvo.ucDebug",   "Talvo Debugger",      "",      "",           false, false},
    {5, "Nelgar",      "mnu_ucNelgar",   "Nelgar",      "Talvo.ucNelgar",  "Nelgar",              "mNLG",  "FindWord",   true,  false},
    {6, "More Editor", "mnu_ucPack",     "More Edit",   "Talvo.ucDBEdit",  "Editor",              "mEdit", "OpenText",   true,  true},
    {7, "More Grid",   "mnu_ucMoreGrid", "More Grid",   "Talvo.ucDBGrid",  "More Grid",           "mGrid", "OpenGrid",   true,  false},
    {8, "Viewer",      "mnu_ucViewTxt",  "Viewer",      "Talvo.ucViewTxt", "Text viewer",         "mVW",   "OpenText",   false, false},
    {9, "Files",       "mnu_ucFiles",    "Files",       "Talvo.ucFiles",   "Files",               "",      "OpenDir",    false, false},
};
// clang-format on
} // namespace

const ToolKindInfo *KindInfo(int kind)
{
    // Any number outside 0 to 9, such as -1 from HostKind for an unhosted control or 10, finds no
    // row.
    if (kind < 0 || kind >= ToolKindCount)
        return nullptr;
    // Direct indexing is correct because every row's kind field equals its position in kKinds.
    return &kKinds[kind];
}

QString KindCaption(int kind)
{
    const ToolKindInfo *k = KindInfo(kind);
    // A missing row gives an empty string; KindCaption(7), for example, gives "More Grid".
    return k ? QString::fromLatin1(k->caption) : QString();
}

} // namespace toolwin
