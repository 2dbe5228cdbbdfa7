#pragma once

// Validates a content folder against the formats the program reads, and reports
// text the reader would silently leave out. One "FILE: problem" line each.

#include "content_dir.h"

#include <QStringList>

QStringList checkContent(const ContentDir &content);
