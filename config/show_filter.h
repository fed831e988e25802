// Which nodes of the command tree the editor's pages show and under what names: the major-entries
// filter over the show list, display names and aliases, item paths, and the "names.txt" list of every
// item path that each page build writes. The view switches (major entries only, alias names) are
// arguments: nothing here reads a window's state.
#pragma once

#include <cstdio>

struct ConfigTreeNode;

#define PAGE_NAMES_FILE "names.txt"

enum {
    PAGE_ITEM_PATH_MAX = 1023 // characters of an item path; a longer one keeps its lower part
};

// Where the filter keeps its hidden marks: whoever shows the tree (the editor's pages) keeps them, keyed
// by node; the tree itself holds none.
class ShowHiddenMarks {
public:
    virtual bool IsHidden(const ConfigTreeNode* node) const = 0;
    virtual void SetHidden(const ConfigTreeNode* node, bool hidden) = 0;

protected:
    ~ShowHiddenMarks() = default;
};

// Sets the hidden mark of the node, of its whole option group (master and members) and, for a
// directory or handler node, of its subtree.
void Page_SetNodeHidden(ShowHiddenMarks& marks, ConfigTreeNode* node, int flag);
void Page_HideNode(ShowHiddenMarks& marks, ConfigTreeNode* node); // Page_SetNodeHidden with 1

// Applies the major-entries filter to a subtree (the page build runs it twice from the root): a node is
// hidden when the filter hides it, when all its children are hidden, or when an ancestor or a member of
// its option group is hidden. Null and already hidden nodes are left alone.
void Page_ApplyMajorFilter(ShowHiddenMarks& marks, ConfigTreeNode* node, bool majorOnly);
// Whether the filter hides this node: never while all entries are shown (majorOnly false), for the
// root or with an empty show list; otherwise the first show-list entry with the node's item path
// decides (hidden when that entry is marked hidden), and an unlisted node is hidden. Null is hidden
// while major entries alone are shown.
bool Page_IsHiddenByMajorFilter(ConfigTreeNode* node, bool majorOnly);

// The node's tree name, or, while aliases are shown and the show list is not empty, its alias
// (Page_LookupAliasName) when the list names the node. The text belongs to the tree or the show list.
const char* Page_GetDisplayName(ConfigTreeNode* node, bool aliases);
// The first show-list entry with the node's item path: its alias, or the node's name when the entry
// has none; "" when no entry matches.
const char* Page_LookupAliasName(ConfigTreeNode* node);
// "/" and the names from the top-level node down, joined by "/"; "" for the root and null. Answered in
// a static buffer that the next call overwrites; a path longer than PAGE_ITEM_PATH_MAX keeps its last
// PAGE_ITEM_PATH_MAX characters.
const char* Page_GetItemPath(ConfigTreeNode* node);

// Writes every node's item path below the root, one per line in pre-order, indented four blanks per
// level (top-level nodes at level 0). A file that cannot be opened is skipped silently.
void Page_DumpNames(const char* path);
// The lines of one subtree at the given depth; a negative depth writes no line for the node itself.
void Page_DumpNamesNode(FILE* file, int depth, ConfigTreeNode* node);

// Prints the show list to the console (a diagnostic; the editor does not call it).
void ShowList_Dump();
