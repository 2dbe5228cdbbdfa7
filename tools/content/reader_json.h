#pragma once

// The JSON documents that solvane-content prints for the reader's results.

#include "reader/language_runs.h"
#include "reader/section_parser.h"
#include "reader/stage_layout.h"
#include "reader/table_blocks.h"

#include <QByteArray>

QString argbText(reader::Argb color); // "#AARRGGBB"

QByteArray parseResultJson(const reader::ParseResult &result);
QByteArray bodyItemsJson(const QList<reader::BodyItem> &items);
QByteArray languageRunsJson(const QList<reader::LanguageRun> &runs);
QByteArray stageLayoutJson(const reader::StageLayout &layout);
