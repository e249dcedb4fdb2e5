// Collecting a show's files while the show is copied or measured.
#pragma once
#include <QString>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

// Copies one file of the show into ShowCopyFolder (only while it is set). Kind 1: the file beside the path;
// kind 0: in the path's folder followed by subPath, and the target keeps the picture's folder below the show
// folder. A subPath may end in a name prefix ("Thumbs\hdr_"): its folder part is created, the prefix goes
// before the name. A missing source is skipped; an existing target is kept. While measuring, the size is
// added once to ShowCopyBytes instead. Names that would leave the target folder are refused.
void CollectShowFile(ViewerState &s, int kind, const QString &path, const QString &subPath);

} // namespace viewer::render
