#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

namespace zt
{

/** One SQLite preset database: banks of preset slots with their content blobs.

    Callers address banks by their index in the bank list and presets by
    (bank index, slot). Every read is answered from in-memory caches that are
    rebuilt from the file after each change, so a change that failed shows up
    as an unchanged list. Every change runs in one transaction; when asked to,
    it then broadcasts an action message ("pm_bi;3") and calls the listeners,
    last registered first.

    Values never become part of SQL text: each one is bound to a prepared
    statement.

    Threads: every operation may be called from any thread. Reads share a
    read lock, and opening, closing and every change hold the write lock (a
    thread may take it again inside), so each call sees the caches whole,
    before or after another thread's change. What a read returns is the
    caller's own (values, copies, new documents): nothing points into the
    caches, so it stays valid whatever other threads change afterwards. Two
    calls in a row may see different states when another thread changes the
    database between them.

    The action message and the listener calls of a change come after the
    change, once its lock has been released, on the thread that made it.
    A listener may therefore read the manager back, or change it, while other
    threads read on; what it reads may already hold a later change of another
    thread. A listener removed during a notification is not called by it any
    more, but a call already running on another thread is not waited for:
    remove a listener on the thread that makes the changes (in this program
    the message thread) before it goes.
*/
class PresetManager : public juce::ActionBroadcaster
{
public:
    /** Version code of banks made by this program (1.1.9). */
    static constexpr int currentVersionCode = 65801;

    /** How long opening or examining a file waits for another process's
        lock: short, since it runs on the message thread at start. Changes
        later wait longer. */
    static constexpr int openWaitMilliseconds = 250;

    /** What a look at a database file finds, or why an open failed. */
    enum class FileCondition
    {
        sound,        // opens, passes SQLite's integrity check and holds the three tables
        missing,      // no file, or an empty one: nothing that could be lost
        notAFile,     // a folder (or anything else) stands in its place
        unreadable,   // no read permission, or the disk cannot be read
        readOnly,     // a writable open was refused: no write permission, or a read-only disk
        locked,       // another process holds a lock on it
        full,         // the disk has no room for the write that opening makes
        damaged       // not a database, malformed, or not a preset database (nor one that migration can make one)
    };

    /** Free slots: how many empty slots a bank document may ask for beyond
        its presets. Without a bound one huge slot index would make the import
        fill millions of empty rows.
    */
    static constexpr int maxEmptySlotsOfBankDocument = 10000;

    struct BankRecord
    {
        juce::String name;
        int createdWithVersionCode = 0;
        juce::String allowCondition;
        bool allowed = true;
        juce::Array<juce::int64> presetIds;     // element i: presetid of slot i, 0 when the slot has no row
    };

    struct PresetRecord
    {
        juce::String name;
        juce::int64 contentId = 0;              // 0: empty slot
        int flag = 0;
    };

    /** A parsed "preset" element, or what createPresetXml writes. */
    struct PresetDocument
    {
        juce::String name;
        int flag = 0;
        juce::MemoryBlock content;
        juce::String productName;
        bool valid = false;
    };

    /** A parsed "bank" element. */
    struct BankDocument
    {
        juce::String name;
        juce::String allowCondition;
        int createdWithVersionCode = currentVersionCode;
        juce::String productName;
        std::map<int, PresetDocument> presets;  // by slot
        bool valid = false;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void databaseOpened (PresetManager*) {}
        virtual void databaseClosed (PresetManager*) {}
        virtual void bankInserted (PresetManager*, int /*bank*/) {}
        virtual void bankDeleted (PresetManager*, int /*bank*/) {}
        virtual void bankEmptied (PresetManager*, int /*bank*/) {}
        virtual void bankChanged (PresetManager*, int /*bank*/) {}
        virtual void bankMoved (PresetManager*, int /*fromBank*/, int /*toBank*/) {}
        virtual void presetInserted (PresetManager*, int /*bank*/, int /*slot*/) {}
        virtual void presetDeleted (PresetManager*, int /*bank*/, int /*slot*/) {}
        virtual void presetChanged (PresetManager*, int /*bank*/, int /*slot*/) {}
        virtual void presetMoved (PresetManager*, int /*bank*/, int /*fromSlot*/, int /*toSlot*/) {}
        virtual void allowConditionsChanged (PresetManager*) {}
    };

    /** Upgrades preset and bank documents that carry no "manager_format_version". */
    class DocumentConverter
    {
    public:
        virtual ~DocumentConverter() = default;

        virtual bool convertsPreset (const juce::XmlElement& preset, const juce::String& context) = 0;
        virtual std::unique_ptr<juce::XmlElement> convertPreset (std::unique_ptr<juce::XmlElement> preset, const juce::String& context) = 0;
        virtual bool convertsBank (const juce::XmlElement& bank, const juce::String& context, bool flag) = 0;
        virtual std::unique_ptr<juce::XmlElement> convertBank (std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool flag) = 0;

        /** A file pattern such as "*.old" that open dialogs offer beside the
            program's own; empty for none. */
        virtual juce::String getExtraFilePattern (bool /*forBanks*/) { return {}; }
    };

    /** Turns the content of another product's preset into this product's. */
    class ContentConverter
    {
    public:
        virtual ~ContentConverter() = default;

        /** Converts in place; false when the content cannot be converted. */
        virtual bool convert (juce::MemoryBlock& content) = 0;
    };

    /** Decides from a bank's allow condition whether the bank is offered. */
    class AllowConditionEvaluator
    {
    public:
        virtual ~AllowConditionEvaluator() = default;

        virtual bool isAllowed (const juce::String& allowCondition) = 0;
    };

    /** Closed until open() is called. slotsPerBank 0 means free slots. */
    PresetManager (const juce::String& productName, int slotsPerBank, const juce::File& databaseFile);
    ~PresetManager() override;

    //==============================================================================
    // File, opening and caches

    /** Creates a new file with the schema; does not open the manager. When
        it fails, why may be asked for: full for a disk without room, readOnly
        for a folder that cannot be written, notAFile when a file with content
        or a folder stands there already. */
    static bool createDatabase (const juce::File& file, FileCondition* whyNot = nullptr);

    /** Opens, migrates, repairs and loads. The file must exist. */
    bool open (bool writable, bool notify);

    /** Why the last open failed; sound after one that succeeded. */
    FileCondition getOpenFailure() const;

    /** Looks at the file without changing what it holds (a writable file's
        interrupted transaction is rolled back, as any open would), waiting
        at most waitMs for another process's lock. */
    static FileCondition examineFile (const juce::File& file, int waitMs = openWaitMilliseconds);

    /** Rebuilds the caches from the file. */
    bool reload();

    void close();

    int readUserVersion();
    bool writeUserVersion (int version);

    static bool hasColumn (sqlite3* connection, const juce::String& table, const juce::String& column);

    /** Appends the factory banks newer than this database's user version; the
        number of banks copied, 0 when there was nothing to do, -1 when it
        cannot run or a copy failed.
    */
    int updateFromFactory (PresetManager& factory, int versionCode, bool notify);

    /** The text as an SQL string literal. Statements bind their values
        instead; this stays for callers that show or log SQL.
    */
    static juce::String quoteSql (const juce::String& text);

    //==============================================================================
    // Reads: the "not open" value also answers a bank or slot outside the lists

    bool isOpen() const;
    bool isWritable() const;
    int getSlotsPerBank() const noexcept                 { return slotsPerBank; }
    const juce::String& getProductName() const noexcept  { return productName; }
    juce::File getDatabaseFile() const                   { return databaseFile; }
    int getUserVersion();

    int getNumBanks() const;
    juce::int64 getBankId (int bank) const;
    juce::String getBankName (int bank) const;
    int getBankVersionCode (int bank) const;
    bool isBankAllowed (int bank) const;
    bool isBankEmpty (int bank, bool namedCounts) const;

    int getNumPresets (int bank) const;
    bool isPresetEmpty (int bank, int slot) const;
    juce::String getPresetName (int bank, int slot) const;
    juce::int64 getPresetId (int bank, int slot) const;
    int getPresetFlag (int bank, int slot) const;
    bool getPresetContent (int bank, int slot, juce::MemoryBlock& content) const;
    bool findPresetById (juce::int64 presetId, int& bank, int& slot) const;

    //==============================================================================
    // Changes: false on a closed or read-only database, on a position outside
    // the lists, and when a statement fails (the transaction is then rolled back)

    bool insertBank (int index, const juce::String& name, const juce::String& allowCondition, bool notify);
    bool writeBank (int index, const BankDocument& document, bool notify);
    bool importBank (int index, std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool notify);
    bool deleteBank (int bank, bool notify);
    bool moveBank (int fromBank, int toBank, bool notify);
    bool renameBank (int bank, const juce::String& name, bool notify);

    bool insertPreset (int bank, int slot, const juce::String& name, int flag, const juce::MemoryBlock* content, bool reloadAfter, bool notify);
    bool insertEmptyPreset (int bank, int slot, bool notify);
    bool replacePreset (int bank, int slot, const juce::String& name, int flag, const juce::MemoryBlock* content, bool reloadAfter, bool notify);
    bool writePreset (bool insert, int bank, int slot, const PresetDocument& document, bool notify);
    bool importPreset (bool insert, int bank, int slot, std::unique_ptr<juce::XmlElement> preset, const juce::String& context, bool notify);
    bool deletePreset (int bank, int slot, bool reloadAfter, bool notify);
    bool removePreset (int bank, int slot, bool notify);
    bool clearPreset (int bank, int slot, bool notify);
    bool movePreset (int bank, int fromSlot, int toSlot, bool notify);
    bool setPresetFlag (int bank, int slot, int flag, bool notify);
    bool setPresetContent (int bank, int slot, const juce::MemoryBlock& content, bool notify);
    bool renamePreset (int bank, int slot, const juce::String& name, bool notify);

    bool evaluateAllowConditions (bool notify);

    //==============================================================================
    // Preset and bank documents

    static std::unique_ptr<juce::XmlElement> createPresetXml (const PresetDocument& preset, bool inlineContent);
    std::unique_ptr<juce::XmlElement> exportPresetXmlById (juce::int64 presetId, bool inlineContent) const;
    std::unique_ptr<juce::XmlElement> exportPresetXml (int bank, int slot, bool inlineContent) const;
    std::unique_ptr<juce::XmlElement> exportBankXml (juce::int64 bankId, bool inlineContent) const;

    std::unique_ptr<juce::XmlElement> checkPresetXml (std::unique_ptr<juce::XmlElement> preset, const juce::String& context);
    std::unique_ptr<juce::XmlElement> checkBankXml (std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool flag);
    PresetDocument parsePresetXml (std::unique_ptr<juce::XmlElement> preset, const juce::String& context);
    BankDocument parseBankXml (std::unique_ptr<juce::XmlElement> bank, const juce::String& context, bool flag);

    //==============================================================================
    // Listeners and hooks

    /** A listener is held once; adding it again does nothing. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setDocumentConverter (std::unique_ptr<DocumentConverter> converter);
    /** The document converter's extra file pattern; empty without a converter. */
    juce::String getExtraFilePattern (bool forBanks) const;
    void addContentConverter (const juce::String& otherProductName, std::unique_ptr<ContentConverter> converter);
    void setAllowConditionEvaluator (std::unique_ptr<AllowConditionEvaluator> evaluator);

private:
    class _ScopedTransaction;
    class Statement;
    class ChangeScope;

    /** What one change announces: an action message (empty for none) and a listener call. */
    struct Notification
    {
        juce::String message;
        std::function<void (Listener&)> call;
    };

    /** Sound when every table holds the columns that no migration adds,
        damaged when one lacks any, else why the schema could not be read. */
    static FileCondition checkSchemaColumns (sqlite3* connection);

    bool isOpenAndWritable() const noexcept;
    void closeConnection();
    bool execute (const char* sql);
    bool repairFixedSlots();
    bool makePresetIndicesDense();

    const BankRecord* bankAt (int bank) const;
    const PresetRecord* presetAt (int bank, int slot) const;
    juce::int64 presetIdAt (int bank, int slot) const;
    bool convertForeignContent (juce::XmlElement& preset) const;

    /** Runs the statements in one transaction, then reloads. Rolls back and
        answers false when any statement or the commit fails.
    */
    bool performChange (const std::function<bool()>& statements, bool reloadAfter = true);

    /** A change as its look-up planned it under the write lock: the
        statements to run in one transaction and the announcement to queue
        after them, or the answer to give without changing anything. */
    struct PlannedChange
    {
        static PlannedChange refused()      { return PlannedChange (false); }
        static PlannedChange unchanged()    { return PlannedChange (true); }

        PlannedChange (std::function<bool()> statementsToRun, std::function<void()> announcementToQueue, bool reload = true)
            : statements (std::move (statementsToRun)), announcement (std::move (announcementToQueue)), reloadAfter (reload)
        {
        }

        std::function<bool()> statements;
        std::function<void()> announcement;
        bool reloadAfter = true;
        bool answer = false;

    private:
        explicit PlannedChange (bool answerWithoutChange) : answer (answerWithoutChange) {}
    };

    /** What every change does: takes the write lock, refuses on a closed or
        read-only database, lets the look-up guard and plan the change, runs
        it, and when it succeeded and notify is set queues its announcement. */
    bool applyChange (bool notify, const std::function<PlannedChange()>& lookUp);
    /** applyChange for a change to one bank, refused when there is none at that index. */
    bool applyBankChange (int bank, bool notify, const std::function<PlannedChange (const BankRecord&, juce::int64 bankId)>& plan);
    /** applyChange for a change to one preset, refused when (bank, slot) holds none. */
    bool applyPresetChange (int bank, int slot, bool notify, const std::function<PlannedChange (const PresetRecord&, juce::int64 presetId)>& plan);

    /** Queues the action message (none for a null code) and the listener
        call of a change; the outermost ChangeScope sends them once it has
        released the lock. */
    void announce (const char* code, std::initializer_list<int> indices, std::function<void (Listener&)> call);
    void deliver (const Notification& notification);
    /** Tells the action listeners and the listeners that one preset changed. */
    void announcePresetChanged (int bank, int slot);

    // Row layer: every statement is prepared with its values bound.
    juce::int64 insertBankRow (int bankIndex, const juce::String& name, int versionCode, const juce::String& allowCondition);
    bool deleteBankRow (juce::int64 bankId);
    bool updateBankIndexRow (juce::int64 bankId, int bankIndex);
    bool updateBankNameRow (juce::int64 bankId, const juce::String& name);
    bool shiftBankIndices (bool up, int from, bool fromInclusive, int to, bool toInclusive);
    juce::int64 insertPresetRow (juce::int64 bankId, int slot, const juce::String& name, int flag, juce::int64 contentId);
    bool deletePresetRow (juce::int64 presetId);
    bool deletePresetRowsOfBank (juce::int64 bankId);
    bool updatePresetIndexRow (juce::int64 presetId, int slot);
    bool updatePresetNameRow (juce::int64 presetId, const juce::String& name);
    bool updatePresetFlagRow (juce::int64 presetId, int flag);
    bool updatePresetContentRow (juce::int64 presetId, juce::int64 contentId);
    bool shiftPresetIndices (bool up, juce::int64 bankId, int from, bool fromInclusive, int to, bool toInclusive);
    juce::int64 insertContentRow (const juce::MemoryBlock& content);
    bool deleteContentRow (juce::int64 contentId);
    bool readContentRow (juce::int64 presetId, juce::MemoryBlock& content) const;

    juce::String productName;
    int slotsPerBank = 0;
    juce::File databaseFile;
    sqlite3* db = nullptr;
    bool writable = false;
    FileCondition openFailure = FileCondition::sound;
    int userVersion = -1;
    std::map<juce::int64, BankRecord> banksById;
    std::map<juce::int64, PresetRecord> presetsById;
    juce::Array<juce::int64> bankOrder;
    juce::ReadWriteLock lock;
    // Both under the write lock: how deep the thread that holds it is inside
    // change scopes, and what the outermost one is to send.
    int changeDepth = 0;
    std::vector<Notification> pendingNotifications;

    juce::Array<Listener*> listeners;
    std::unique_ptr<DocumentConverter> documentConverter;
    std::map<juce::String, std::unique_ptr<ContentConverter>> contentConverters;
    std::unique_ptr<AllowConditionEvaluator> allowConditionEvaluator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

} // namespace zt
