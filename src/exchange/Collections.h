#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "common/Error.h"
#include "exchange/Records.h"

namespace quorvel::exchange {

// Raises the error of a key filed twice.
[[noreturn]] inline void chaveRepetida(const QString& key) {
    throw Error::user(QStringLiteral("Coleção"),
                      QStringLiteral("Chave já existente na coleção: ") + key);
}

// An ordered, string-keyed collection of records. Lookups of a missing key
// or index give an empty optional, never an error.
template <class T>
class Colecao {
public:
    // Files OBJ under KEY (setting its Key) or without key when KEY is empty,
    // and leaves the caller's object empty so that the next record starts
    // fresh. A second object under an existing key is an error.
    T& Add(T& obj, const QString& key) {
        if (!key.isEmpty()) {
            // One lookup: a key that was there leaves the size unchanged.
            const qsizetype before = m_index.size();
            qsizetype& position = m_index[key];
            if (m_index.size() == before)
                chaveRepetida(key);
            position = qsizetype(m_items.size());
            obj.Key = key;
        }
        m_items.push_back({key, std::move(obj)});
        obj = T();
        return m_items.back().second;
    }

    std::optional<T> Item(const QString& key) const {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return std::nullopt;
        return m_items[size_t(*it)].second;
    }
    // Position counts from 0, in insertion order.
    std::optional<T> Item(qsizetype position) const {
        if (position < 0 || position >= Count())
            return std::nullopt;
        return m_items[size_t(position)].second;
    }
    bool Contains(const QString& key) const { return m_index.contains(key); }
    // Room for N records, when about that many are coming.
    void Reserve(qsizetype n) {
        m_items.reserve(size_t(n));
        m_index.reserve(n);
    }
    qsizetype Count() const { return qsizetype(m_items.size()); }

    void Remove(const QString& key) {
        const auto it = m_index.constFind(key);
        if (it != m_index.cend())
            Remove(*it);
    }
    void Remove(qsizetype position) {
        if (position < 0 || position >= Count())
            return;
        if (position == Count() - 1) {
            // The last one (a record written as soon as it is read): no
            // other position changes.
            if (!m_items.back().first.isEmpty())
                m_index.remove(m_items.back().first);
            m_items.pop_back();
            return;
        }
        m_items.erase(m_items.begin() + position);
        reindex();
    }
    void Clear() {
        m_items.clear();
        m_index.clear();
    }

    // Iteration in insertion order (NewEnum).
    class const_iterator {
    public:
        using Inner = typename std::vector<std::pair<QString, T>>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        const T& operator*() const { return m_it->second; }
        const T* operator->() const { return &m_it->second; }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_it == o.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

private:
    void reindex() {
        m_index.clear();
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (!m_items[i].first.isEmpty())
                m_index.insert(m_items[i].first, qsizetype(i));
        }
    }

    std::vector<std::pair<QString, T>> m_items;
    QHash<QString, qsizetype> m_index;
};

using COL_Chave = Colecao<CPY_Chave>;
using COL_Mestre = Colecao<CPY_Mestre>;
using COL_Vida = Colecao<CPY_Vida>;
using COL_Totalizador = Colecao<CPY_Totalizador>;
using COL_Boleto = Colecao<CPY_Boleto>;
using COL_Bol_ntv = Colecao<CPY_Bol_ntv>;
using COL_Layout = Colecao<CPY_LAYOUT>;

// The collections of one reception, emptied together after every connection
// operation.
struct ColecoesRecebidas {
    // The key record of every master line (type 0), which its writer reads.
    // The keys of all the other lines are only checked to be unique
    // (RecordAssembler), not kept: a file of tens of thousands of lives is
    // read without holding a record per line.
    COL_Chave chaves;
    COL_Mestre mestres;
    COL_Vida vidas;
    COL_Totalizador totais;
    COL_Boleto boletos;
    COL_Bol_ntv boletosNtv;
    COL_Layout layouts;

    void Clear() {
        chaves.Clear();
        mestres.Clear();
        vidas.Clear();
        totais.Clear();
        boletos.Clear();
        boletosNtv.Clear();
        layouts.Clear();
    }
};

}  // namespace quorvel::exchange
