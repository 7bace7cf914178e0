/*
 * Looks up handlers in a class's message map and then in each base map it chains to, returning the
 * first match found, so an entry in a derived map shadows the same message or command listed
 * further up.
 */
#include "platform/afx/message_map.h"

MessageMap::MessageMap(BaseAccessor base, std::initializer_list<MessageEntry> entries)
    : base_(base), entries_(entries)
{
}

const MessageEntry* MessageMap::FindMessage(UINT message) const
{
    for (const MessageMap* map = this; map; map = map->Base()) {
        for (const MessageEntry& entry : map->entries_) {
            if (entry.Handles(message)) return &entry;
        }
    }
    return nullptr;
}

const MessageEntry* MessageMap::FindCommand(UINT id, int code) const
{
    for (const MessageMap* map = this; map; map = map->Base()) {
        for (const MessageEntry& entry : map->entries_) {
            if (entry.IsCommand() && entry.code == code && id >= entry.firstId && id <= entry.lastId)
                return &entry;
        }
    }
    return nullptr;
}
