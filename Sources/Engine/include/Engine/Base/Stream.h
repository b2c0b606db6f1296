#pragma once
#include <Engine/Base/CTFileName.h>

#include <cstdio>
#include <memory>
#include <vector>

// A byte stream the engine saves and loads through. Every typed value is little-endian whatever the host,
// so saved data is portable. Failures throw a CTString that names the stream (catch as const CTString &).
class ENGINE_API CTStream {
public:
  enum OpenMode { OM_READ = 1, OM_WRITE = 2, OM_READWRITE = 3 };
  // Both write the bytes as given; the text mode exists because callers name it.
  enum CreateMode { CM_TEXT = 1, CM_BINARY = 2 };

  CTStream() = default;
  CTStream(const CTStream &) = delete;
  CTStream &operator=(const CTStream &) = delete;
  virtual ~CTStream() = default;

  // The name errors give the stream: the file name, or a description of a memory stream.
  const CTString &GetDescription() const { return strm_strDescription; }
  void SetDescription(const CTString &strDescription) { strm_strDescription = strDescription; }

  virtual SLONG GetPos_t() const = 0;
  virtual void SetPos_t(SLONG slPosition) = 0;
  virtual SLONG GetStreamSize() const = 0;
  bool AtEOF() const { return GetPos_t() >= GetStreamSize(); }
  // Back to the start, counting lines from 0 again.
  void Rewind();
  // Lines read by GetLine_t since the start; the line just read has this number (the first is 1).
  INDEX GetLineNumber() const { return strm_iLineNumber; }

  // Raw bytes. Reading throws when fewer than slSize bytes remain, and then reads nothing.
  void Read_t(void *pvBuffer, SLONG slSize);
  void Write_t(const void *pvBuffer, SLONG slSize);
  void ReadRawChunk_t(void *pvBuffer, SLONG slSize) { Read_t(pvBuffer, slSize); }
  void WriteRawChunk_t(const void *pvBuffer, SLONG slSize) { Write_t(pvBuffer, slSize); }

  // Typed values; SLONG also serves INDEX and BOOL. Texts and file names: a 32-bit length, then the bytes.
  void Read_t(SLONG &sl);
  void Read_t(ULONG &ul);
  void Read_t(SWORD &sw);
  void Read_t(UWORD &uw);
  void Read_t(SBYTE &sb);
  void Read_t(UBYTE &ub);
  void Read_t(FLOAT &f);
  void Read_t(DOUBLE &d);
  void Read_t(CTString &str);
  void Read_t(CTFileName &fnm) { Read_t(static_cast<CTString &>(fnm)); }
  void Write_t(SLONG sl);
  void Write_t(ULONG ul);
  void Write_t(SWORD sw);
  void Write_t(UWORD uw);
  void Write_t(SBYTE sb);
  void Write_t(UBYTE ub);
  void Write_t(FLOAT f);
  void Write_t(DOUBLE d);
  void Write_t(const CTString &str);
  void Write_t(const CTFileName &fnm) { Write_t(static_cast<const CTString &>(fnm)); }

  template <class Type> CTStream &operator>>(Type &t) {
    Read_t(t);
    return *this;
  }
  template <class Type> CTStream &operator<<(const Type &t) {
    Write_t(t);
    return *this;
  }

  // Four-character chunk ids that mark the parts of saved data.
  void WriteID_t(const char *strID);
  CTString GetID_t();
  // The next id, leaving the position where it was; an empty text when fewer than four bytes remain.
  CTString PeekID_t();
  // Reads an id and throws when it is not the expected one.
  void ExpectID_t(const char *strID);

  // One text line without its "\n" or "\r\n"; throws at the end of the stream.
  void GetLine_t(CTString &strLine);
  // Writes the text and a line end.
  void PutLine_t(const char *strLine);
  // Writes the text as it stands.
  void PutString_t(const char *strText);
  void FPrintF_t(const char *strFormat, ...) __attribute__((format(printf, 2, 3)));

protected:
  // Reads up to slSize bytes and tells how many it read; fewer only at the end of the stream.
  virtual SLONG ReadBlock_t(void *pvBuffer, SLONG slSize) = 0;
  virtual void WriteBlock_t(const void *pvBuffer, SLONG slSize) = 0;
  [[noreturn]] void ThrowPastEnd_t(SLONG slWanted) const;

  CTString strm_strDescription;
  INDEX strm_iLineNumber = 0;
};

// A file of the data folder, named as the library names it and found through _pFileSystem.
class ENGINE_API CTFileStream : public CTStream {
public:
  CTFileStream() = default;
  ~CTFileStream() override = default;

  void Open_t(const CTFileName &fnm, INDEX iMode = OM_READ);
  // Creates or empties the file, making its folders as needed.
  void Create_t(const CTFileName &fnm, INDEX iMode = CM_BINARY);
  // Pushes buffered writes to the file; throws when the write fails (a full disk shows here).
  void Flush_t();
  // Closes without reporting; call Flush_t first where a lost write matters. The stream can be reopened.
  void Close();
  bool IsOpen() const { return fstrm_pFile != nullptr; }
  const CTFileName &GetFileName() const { return fstrm_fnmName; }

  SLONG GetPos_t() const override;
  void SetPos_t(SLONG slPosition) override;
  SLONG GetStreamSize() const override;

protected:
  SLONG ReadBlock_t(void *pvBuffer, SLONG slSize) override;
  void WriteBlock_t(const void *pvBuffer, SLONG slSize) override;

private:
  struct CloseFile {
    void operator()(std::FILE *pFile) const { std::fclose(pFile); }
  };
  void CheckOpen_t() const;

  std::unique_ptr<std::FILE, CloseFile> fstrm_pFile;
  CTFileName fstrm_fnmName;
  // Kept here rather than asked of the file, so size checks on every read cost nothing.
  SLONG fstrm_slSize = 0;
};

// A growable stream in memory, readable and writable at any position.
class ENGINE_API CTMemoryStream : public CTStream {
public:
  explicit CTMemoryStream(const CTString &strDescription = "memory stream");

  const UBYTE *GetBuffer() const { return mstrm_aubData.data(); }
  const std::vector<UBYTE> &GetBytes() const { return mstrm_aubData; }
  // Replaces the contents and rewinds.
  void SetBytes(std::vector<UBYTE> aubData);

  SLONG GetPos_t() const override { return mstrm_slPos; }
  // Any position from 0 on; writing beyond the end fills the gap with zeros.
  void SetPos_t(SLONG slPosition) override;
  SLONG GetStreamSize() const override { return (SLONG)mstrm_aubData.size(); }

protected:
  SLONG ReadBlock_t(void *pvBuffer, SLONG slSize) override;
  void WriteBlock_t(const void *pvBuffer, SLONG slSize) override;

private:
  std::vector<UBYTE> mstrm_aubData;
  SLONG mstrm_slPos = 0;
};
