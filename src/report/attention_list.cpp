#include "report/attention_list.h"

#include "report/moved_spots.h"

namespace tvdispo {

std::vector<attention_item> attention_items(const run_record& record) {
    std::vector<attention_item> items = record.attention;
    for (attention_item& item : moved_spot_items(record))
        items.push_back(std::move(item));
    return items;
}

}  // namespace tvdispo
