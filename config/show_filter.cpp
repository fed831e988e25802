/*
 * Decides which command-tree nodes the editor's pages show and what they are called. Hidden marks
 * live in the caller's ShowHiddenMarks: Page_SetNodeHidden spreads one mark over a node's option
 * group and directory subtree, and Page_ApplyMajorFilter sets marks from the show list bottom-up,
 * then spreads them. Filtering and alias lookup both key the show list by Page_GetItemPath, whose
 * static buffer each call overwrites, so a path must be copied before the next lookup.
 */
#include "config/show_filter.h"

#include "config/app_settings.h"
#include "config/cli_tree.h"
#include "core/line_sink.h"

#include <cstring>

namespace {

// The one buffer Page_GetItemPath answers in; the extra byte holds the terminator at index
// PAGE_ITEM_PATH_MAX.
char g_itemPath[PAGE_ITEM_PATH_MAX + 1];

bool HasChildrenWalk(ConfigTreeNode* node)
{
    // Only directory nodes are descended into by the hiding and filter walks; Page_DumpNamesNode
    // walks the children of any node.
    return cli_node_kind(node) == CLI_KIND_DIR;
}

ConfigTreeNode* ChildAt(ConfigTreeNode* node, int i)
{
    return static_cast<ConfigTreeNode*>(PtrArray_Get(&node->children, i));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Hidden flags

void Page_SetNodeHidden(ShowHiddenMarks& marks, ConfigTreeNode* node, int flag)
{
    if (node == nullptr)
        return;
    bool value = flag != 0;
    marks.SetHidden(node, value);
    // The master and every non-null member take the same mark, so an option group shows or hides
    // as one; the members' own subtrees are not walked here.
    ConfigTreeNode* master = node->groupMaster;
    if (master != nullptr) {
        marks.SetHidden(master, value);
        for (int i = 0; i < PtrArray_Count(&master->groupMembers); i++) {
            ConfigTreeNode* member = static_cast<ConfigTreeNode*>(PtrArray_Get(&master->groupMembers, i));
            if (member != nullptr)
                marks.SetHidden(member, value);
        }
    }
    if (HasChildrenWalk(node)) {
        for (int i = 0; i < PtrArray_Count(&node->children); i++)
            Page_SetNodeHidden(marks, ChildAt(node, i), flag);
    }
}

void Page_HideNode(ShowHiddenMarks& marks, ConfigTreeNode* node)
{
    Page_SetNodeHidden(marks, node, 1);
}

bool Page_IsHiddenByMajorFilter(ConfigTreeNode* node, bool majorOnly)
{
    if (!majorOnly)
        return false;
    if (node == nullptr)
        return true;
    // The root, a parentless node or an empty show list is never hidden by the filter.
    if (node == g_cliRoot || node->parent == nullptr || PtrArray_Count(&g_showList) == 0)
        return false;
    const ShowListEntry* entry = ShowList_Find(Page_GetItemPath(node));
    return entry == nullptr || entry->visible == 0;
}

void Page_ApplyMajorFilter(ShowHiddenMarks& marks, ConfigTreeNode* node, bool majorOnly)
{
    // Returning for an already hidden node lets the second run from the root skip subtrees the
    // first run hid.
    if (node == nullptr || marks.IsHidden(node))
        return;
    if (Page_IsHiddenByMajorFilter(node, majorOnly))
        marks.SetHidden(node, true);
    if (HasChildrenWalk(node) && PtrArray_Count(&node->children) > 0) {
        int children = 0;
        int hidden = 0;
        for (int i = 0; i < PtrArray_Count(&node->children); i++) {
            ConfigTreeNode* child = ChildAt(node, i);
            if (child == nullptr)
                continue;
            children++;
            Page_ApplyMajorFilter(marks, child, majorOnly);
            if (marks.IsHidden(child))
                hidden++;
        }
        // Only non-null children count: with 3 children and 3 hidden the directory hides, with 2
        // hidden it stays; a directory whose children are all null keeps its mark.
        if (children > 0 && hidden == children)
            marks.SetHidden(node, true);
    }
    // A mark set by the filter or by the children rule spreads to the option group and subtree.
    if (marks.IsHidden(node))
        Page_HideNode(marks, node);
}

// ---------------------------------------------------------------------------------------------------
// Names and paths

const char* Page_GetDisplayName(ConfigTreeNode* node, bool aliases)
{
    // Without a show list there are no aliases, and a node the list does not name keeps its tree name
    // (seen while all entries are shown).
    if (aliases && PtrArray_Count(&g_showList) > 0) {
        const char* alias = Page_LookupAliasName(node);
        // An empty alias means no entry names the node, so the tree name is used.
        if (alias[0] != '\0')
            return alias;
    }
    return cli_node_name(node);
}

const char* Page_LookupAliasName(ConfigTreeNode* node)
{
    const ShowListEntry* entry = ShowList_Find(Page_GetItemPath(node));
    if (entry == nullptr)
        return "";
    if (entry->value != nullptr && entry->value[0] != '\0')
        return entry->value;
    return cli_node_name(node);
}

const char* Page_GetItemPath(ConfigTreeNode* node)
{
    // Built from the end of the buffer towards its start, one "/name" at a time.
    char* start = g_itemPath + PAGE_ITEM_PATH_MAX;
    *start = '\0';
    // The root has no parent and adds no name, so it answers "".
    for (ConfigTreeNode* n = node; n != nullptr && n->parent != nullptr; n = n->parent) {
        const char* name = cli_node_name(n);
        size_t length = strlen(name);
        // k counts down from length+1: values of 2 and above copy the name's characters last
        // first, and 1 writes the slash before them. For "a" under "b" this gives "/b/a"; reaching
        // the buffer's start returns the tail built so far.
        for (size_t k = length + 1; k > 0; k--) {
            if (start == g_itemPath)
                return start;
            *--start = k == 1 ? '/' : name[k - 2];
        }
    }
    return start;
}

void Page_DumpNamesNode(FILE* file, int depth, ConfigTreeNode* node)
{
    if (file == nullptr || node == nullptr)
        return;
    // The root is called with depth -1, so it writes no line and top-level nodes get no indent.
    if (depth >= 0)
        fprintf(file, "%*s%s\n", depth * 4, "", Page_GetItemPath(node));
    for (int i = 0; i < PtrArray_Count(&node->children); i++)
        Page_DumpNamesNode(file, depth + 1, ChildAt(node, i));
}

void Page_DumpNames(const char* path)
{
    FILE* file = fopen(path, "wt");
    if (file == nullptr)
        return;
    Page_DumpNamesNode(file, -1, g_cliRoot);
    fclose(file);
}

void ShowList_Dump()
{
    int count = PtrArray_Count(&g_showList);
    Console_PrintfTimestamped("$Y$rShow(%d)\n", count);
    for (int i = 0; i < count; i++) {
        const ShowListEntry* entry = static_cast<const ShowListEntry*>(PtrArray_Get(&g_showList, i));
        if (entry == nullptr)
            continue;
        // Entries are numbered from 1; an entry with visible 0 ends its line with an extra marker.
        Console_PrintfTimestamped("# $i%3d$< [$y%s$<] [$y%s$<] %s\n", i + 1, entry->key, entry->value,
                                  entry->visible != 0 ? "" : "$R");
    }
}
