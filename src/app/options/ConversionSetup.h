#pragma once

#include <QString>

#include <variant>

#include "app/options/ConversionChoices.h"
#include "convert/LogConverter.h"
#include "logformat/FormatDetection.h"

// A choice that a conversion cannot follow: the field to correct, and the sentence that says why.
struct ChoiceProblem {
    enum class Field { FormatString, TrustedProxies, ClientAddress, Site, Period };
    Field field;
    QString sentence;
};

// The options of a conversion with these choices, or the first choice that cannot be followed.
// With "Detect automatically" the format is the default one until UseDetectedFormat.
std::variant<ConvertOptions, ChoiceProblem> ToConvertOptions(const ConversionChoices& choices);

// Reads with the detected format, once the first log has told it. Throws CConvertError when the
// site chosen cannot be told in that format.
void UseDetectedFormat(ConvertOptions& options, const DetectedFormat& detected,
                       const ConversionChoices& choices);
