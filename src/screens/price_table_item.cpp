/*
 * Registers the price table item type as a data asset.
 */
#include "screens/price_table_item.h"

EMBER_REGISTER_DATA_ASSET(ember::PriceTableItem);
