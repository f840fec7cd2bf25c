#pragma once

#include <QString>

// The name a save command offers for what it saves from a visitor log: the log's name without
// its extension, what is saved, and the extension of the saved file, so that the saved files
// sort beside their log and say what they hold. For /data/visitors.xml: "visitors.csv" with
// what empty, "visitors-visits-per-day.png" with what "visits-per-day".
QString ProposedFileName(const QString& visitorLog, const QString& what, const QString& extension);
