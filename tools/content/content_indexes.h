#pragma once

// The two indexes that the daily devotional reads, generated from the content so
// that they never drift from it: every 📖 verse of the 路上的灯 cards, and the
// title and theme of every stage.

#include "content_dir.h"

#include <QByteArray>

QByteArray lampsIndexJson(const ContentDir &content);
QByteArray stagesIndexJson(const ContentDir &content);
