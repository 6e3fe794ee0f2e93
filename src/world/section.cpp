/*
 * Registers the section type as a data asset; the header holds its fields.
 */
#include "world/section.h"

#include "platform/data/data_asset.h"

EMBER_REGISTER_DATA_ASSET(ember::Section);
