// Fonts for tests that read the pixels of drawn text: loaded from the files that scripts/setup installs
// (fonts-dejavu-core), so that no result depends on which other fonts a machine has or prefers.
#pragma once
#include <QString>

namespace testsupport {

// "DejaVu Sans Mono": the fixed-width family the editor tests draw with.
QString pinnedMonoFamily();
// "DejaVu Sans": the proportional family; also the test programs' application font.
QString pinnedSansFamily();
// Loads both families, makes the sans one the application font and lets the pinned families stand for the
// ones the controls name ("Courier New", "MS Sans Serif", …). The test main calls it.
void pinApplicationFonts();

} // namespace testsupport
